#pragma once

// One entry point for reading and writing pictures of every supported format.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/codec_result.h"
#include "imaging/exif_block.h"
#include "imaging/image.h"
#include "imaging/image_file_type.h"

namespace lumo {

// Files larger than this are refused before reading (a 65535 x 4096 uncompressed picture fits).
constexpr std::uint64_t kMaxImageFileBytes = 1ULL << 30;

// Reads a whole file; NotFound when it cannot be opened, TooLarge beyond maxBytes.
CodecStatus readFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                          std::uint64_t maxBytes = kMaxImageFileBytes);

// The format the bytes start with (JPEG, BMP, TIFF, JPEG 2000, PNG), Unknown otherwise.
ImageFileType sniffImageFileType(std::span<const std::uint8_t> bytes);

// Decodes by content; jpegScaleDenominator reduces JPEGs while decoding (thumbnails).
DecodeResult decodeImage(std::span<const std::uint8_t> bytes, int jpegScaleDenominator = 1);
DecodeResult loadImageFile(const std::string& path, int jpegScaleDenominator = 1);

// The Exif fields of a JPEG (APP1 segment, found by walking the markers up to the image data)
// or TIFF file without decoding its pixels; empty for other formats or when there are none.
std::optional<ExifFields> readExifFields(std::span<const std::uint8_t> bytes);

// Encodes in the given format; the Exif fields go into JPEG and TIFF files (other formats carry
// none); PNG is not written. qualityFactor applies to JPEG only.
EncodeResult encodeImage(const Image& image, ImageFileType type, int qualityFactor,
                         const ExifFields* exif);

}  // namespace lumo
