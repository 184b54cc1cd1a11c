#pragma once

#include <cstdint>
#include <span>

#include "imaging/codec_result.h"

namespace lumo {

// Reads PNG pictures held in memory: grey (any depth, with or without alpha) gives Gray8; colour
// and palette pictures give BGR24. 16-bit samples are scaled to 8 bits. Alpha and transparency
// are dropped, the colour under them kept, as the TIFF reader does. The Exif chunk, when there
// is one, is returned. Pictures are opened only: the program does not write PNG.
DecodeResult decodePng(std::span<const std::uint8_t> bytes);

}  // namespace lumo
