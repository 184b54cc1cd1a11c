#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imaging/codec_result.h"
#include "imaging/exif_block.h"
#include "imaging/image.h"

namespace lumo {

// Uncompressed TIFF, RGB for BGR24 and 8-bit grey for Gray8, with the resolution tags and,
// when given, an Exif IFD carrying the fields.
EncodeResult encodeTiff(const Image& image, const ExifFields* exif = nullptr,
                        const TiffResolution& resolution = {});

class AtomicFile;

// The same written straight into an open atomic file (no copy of the picture in memory); false
// when encoding or writing failed (the file's result tells which).
bool writeTiffFile(const Image& image, const ExifFields* exif, AtomicFile& file,
                   const TiffResolution& resolution = {});
// An upper bound of the file size written for a picture.
std::uint64_t tiffFileSizeEstimate(const Image& image);

// Decodes the first picture of a TIFF held in memory: 8-bit RGB and grey strips directly,
// anything else libtiff can read through its RGBA path. libtiff runs with a memory limit and
// silenced messages. The Exif IFD's fields are returned when present.
DecodeResult decodeTiff(std::span<const std::uint8_t> bytes);

}  // namespace lumo
