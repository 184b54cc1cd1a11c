#pragma once

#include <cstdint>
#include <span>

#include "imaging/codec_result.h"
#include "imaging/exif_block.h"
#include "imaging/image.h"

namespace lumo {

// Uncompressed TIFF, RGB for BGR24 and 8-bit grey for Gray8, with the resolution tags and,
// when given, an Exif IFD carrying the fields.
EncodeResult encodeTiff(const Image& image, const ExifFields* exif = nullptr,
                        double dotsPerInch = 72.0);

// Decodes the first picture of a TIFF held in memory: 8-bit RGB and grey strips directly,
// anything else libtiff can read through its RGBA path. libtiff runs with a memory limit and
// silenced messages. The Exif IFD's fields are returned when present.
DecodeResult decodeTiff(std::span<const std::uint8_t> bytes);

}  // namespace lumo
