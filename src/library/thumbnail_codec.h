#pragma once

// The library's one door to the image codecs: reading thumbnails for the strip, reading a
// picture reduced for a new thumbnail, and encoding a thumbnail. Everything the library decodes
// or encodes goes through here, so the codec behind it can change in one place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/codec_result.h"
#include "imaging/exif_texts.h"
#include "imaging/image.h"

namespace lumo {

struct ThumbnailPicture {
    Image image;
    ExifTexts texts;
    bool ok() const { return !image.isNull(); }
};

// Largest file the library reads (a hostile or broken file is refused before it is decoded).
inline constexpr std::int64_t kMaxLibraryFileBytes = 256LL * 1024 * 1024;

// A thumbnail file decoded whole (thumbnails are small), with its texts.
ThumbnailPicture readThumbnail(const std::string& path);

// A picture decoded reduced for a thumbnail: at least minWidth x minHeight where the format
// lets the decoder skip detail (JPEG decodes at 1/2, 1/4 or 1/8 of the size straight from the
// DCT), with the full size and the file's capture texts.
struct ReducedPicture {
    Image image;
    int fullWidth = 0;
    int fullHeight = 0;
    ExifTexts texts;
    bool ok() const { return !image.isNull(); }
};
ReducedPicture readReduced(const std::string& path, int minWidth, int minHeight);

// JPEG quality factor of every thumbnail.
inline constexpr int kThumbnailQualityFactor = 6;

// A thumbnail JPEG carrying the fields.
EncodeResult encodeThumbnail(const Image& image, const ExifFields& fields);
// A thumbnail JPEG carrying the texts in its comment fields.
std::optional<std::vector<std::uint8_t>> encodeThumbnail(const Image& image,
                                                         const ExifTexts& texts);

}  // namespace lumo
