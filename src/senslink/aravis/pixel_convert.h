#pragma once

// Camera pixel formats the Aravis backend takes, turned into packed BGR rows (top row first,
// 3 bytes a pixel). Colour formats are preferred over grey ones when a camera offers both.

#include <cstdint>
#include <string_view>

namespace lumo::arv {

enum class PixelFormat : std::uint8_t {
    BGR8,
    RGB8,
    BayerRG8,
    BayerGR8,
    BayerGB8,
    BayerBG8,
    Mono8,
    Mono16,
};
inline constexpr int kPixelFormatCount = 8;

// The GenICam name ("BayerRG8"...); false for a format the backend cannot read.
bool pixelFormatFromName(std::string_view name, PixelFormat& out);
const char* pixelFormatName(PixelFormat f);
int bytesPerPixel(PixelFormat f);

// Converts width x height pixels of `src` (rows srcStride bytes apart) into `bgr` (rows
// 3 * width bytes). Bayer mosaics are interpolated bilinearly; Mono16 keeps its high byte.
void convertToBgr(PixelFormat f, const std::uint8_t* src, int width, int height,
                  std::size_t srcStride, std::uint8_t* bgr);

}  // namespace lumo::arv
