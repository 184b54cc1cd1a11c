#pragma once

#include <cstdint>
#include <span>

#include "imaging/codec_result.h"
#include "imaging/image.h"

namespace lumo {

// Lossless JPEG 2000 in the JP2 file format (reversible 5/3 wavelet, reversible colour
// transform for colour pictures). threads 0 uses every processor.
EncodeResult encodeJp2(const Image& image, int threads = 0);

// Decodes JP2 files (and bare codestreams): 1 component gives Gray8, 3 or more BGR24; samples
// of other precisions are scaled to 8 bits. Sizes are checked against the Image caps from the
// header before any pixel is decoded.
DecodeResult decodeJp2(std::span<const std::uint8_t> bytes, int threads = 0);

}  // namespace lumo
