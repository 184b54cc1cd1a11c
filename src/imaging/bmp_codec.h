#pragma once

#include <cstdint>
#include <span>

#include "imaging/codec_result.h"
#include "imaging/image.h"

namespace lumo {

// Uncompressed bottom-up bitmap: 24-bit for BGR24, 8-bit with a grey palette for Gray8.
EncodeResult encodeBmp(const Image& image);

class AtomicFile;

// The same written straight into an open atomic file: header, then the picture's own rows.
bool writeBmpFile(const Image& image, AtomicFile& file);
std::uint64_t bmpFileSize(const Image& image);

// Reads uncompressed 8-bit (palette), 24-bit and 32-bit bitmaps, bottom-up or top-down. An
// 8-bit file whose palette is the grey ramp gives Gray8; any other palette is expanded to BGR24.
DecodeResult decodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace lumo
