#pragma once

// The library's one door to the image codecs: reading thumbnails for the strip, reading a
// picture reduced for a new thumbnail, and encoding a thumbnail. Everything the library decodes
// or encodes goes through here, so the codec behind it can change in one place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/exif_block.h"
#include "imaging/image.h"

namespace lumo {

// The capture texts a file carries (its comment fields), as far as the library uses them.
struct ThumbnailTexts {
    std::string modeText;
    std::string pixelResolutionText;
    std::string dateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS", empty when absent
    std::string dateTimeDigitized;
    std::uint32_t exposureNumerator = 0;  // 0/0 when absent
    std::uint32_t exposureDenominator = 0;
    bool complete = false;  // every capture field was present and the mode text is not empty
};

struct ThumbnailPicture {
    Image image;
    ThumbnailTexts texts;
    bool ok() const { return !image.isNull(); }
};

// Largest file the library reads (a hostile or broken file is refused before it is decoded).
inline constexpr std::int64_t kMaxLibraryFileBytes = 256LL * 1024 * 1024;

// A thumbnail file decoded whole (thumbnails are small), with its texts.
ThumbnailPicture readThumbnail(const std::string& path);
// The mode text of a file's comment fields without decoding its pixels; empty when absent.
std::string readModeText(const std::string& path);
// All the texts of a JPEG file's comment fields, from its header alone; nullopt when the file
// cannot be read or is no JPEG file.
std::optional<ThumbnailTexts> readTexts(const std::string& path);
// The texts held in decoded comment fields (slot 36 the mode text, slot 37 the pixel
// resolution text, or both in a slot-37 text beginning "MAKERNOTE=").
ThumbnailTexts textsFromExif(const std::optional<ExifFields>& exif);

// A picture decoded reduced for a thumbnail: at least minWidth x minHeight where the format
// lets the decoder skip detail (JPEG decodes at 1/2, 1/4 or 1/8 of the size straight from the
// DCT), with the full size and the file's capture texts.
struct ReducedPicture {
    Image image;
    int fullWidth = 0;
    int fullHeight = 0;
    ThumbnailTexts texts;
    bool ok() const { return !image.isNull(); }
};
ReducedPicture readReduced(const std::string& path, int minWidth, int minHeight);

// A thumbnail JPEG (quality factor 6) carrying the texts in its comment fields.
std::optional<std::vector<std::uint8_t>> encodeThumbnail(const Image& image,
                                                         const ThumbnailTexts& texts);

}  // namespace lumo
