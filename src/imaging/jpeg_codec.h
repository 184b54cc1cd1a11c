#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "imaging/codec_result.h"
#include "imaging/exif_block.h"
#include "imaging/image.h"

namespace lumo {

// Quality factors follow the convention of the save formats: 2 Fine, 10 Normal, 35 Basic, 6 for
// thumbnails; a smaller factor keeps more detail. They map to the encoder's 1-100 quality by
// one decreasing rule, 100 - factor, clamped.
int jpegQualityForFactor(int qualityFactor);

// Baseline JPEG of a BGR24 or Gray8 picture (grey as one component), with the fields as an
// Exif APP1 segment when given. Qualities of 90 and above (factors up to 10) keep full-resolution
// chroma (4:4:4); lower ones subsample it 4:2:0. A calibration in pixels per centimetre that
// fits the JFIF density field goes there; any other resolution leaves the JFIF default.
EncodeResult encodeJpeg(const Image& image, int qualityFactor, const ExifFields* exif = nullptr,
                        const TiffResolution* resolution = nullptr);

// Decodes a JPEG held in memory. scaleDenominator 1, 2, 4 or 8 decodes at that fraction of the
// size (DCT scaling, much faster for thumbnails). Grey files give Gray8, colour files BGR24.
// The Exif APP1 fields are returned when present.
DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, int scaleDenominator = 1);

// Width and height from the frame header, without decoding pixels; empty for a damaged header.
std::optional<std::pair<int, int>> jpegDimensions(std::span<const std::uint8_t> bytes);

// Largest scale denominator (1, 2, 4, 8) whose reduced picture is still at least minWidth x
// minHeight.
int jpegScaleDenominatorFor(int width, int height, int minWidth, int minHeight);

}  // namespace lumo
