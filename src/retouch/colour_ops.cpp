/*
 * Colour edits on BGR24 pixels in fixed point with 14 fraction bits. forEachPixel runs a per-pixel
 * lambda over every row. runInTwoBands splits the rows, and worthTwoBands decides from the pixel
 * count whether to split. rotateHue builds its 3 x 3 matrix once before the pixel loop.
 * adjustSaturation scales each channel's distance from the pixel's luma. toGreyScale writes a new
 * Gray8 picture with the same luma weights.
 */
#include "retouch/colour_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/two_bands.h"

namespace lumo {

namespace {

// kOne = 16384 stands for 1.0, and adding kHalf before the right shift rounds to the nearest
// value.
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;
constexpr int kHalf = kOne / 2;

std::uint8_t limited(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

template <class Pixel>
void forEachPixel(Image& picture, Pixel pixel) {
    const int width = picture.width();
    const long long pixels = static_cast<long long>(width) * picture.height();
    runInTwoBands(picture.height(), worthTwoBands(pixels), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* px = picture.memRow(y);
            // Only width * 3 bytes of each row are walked, so bytes past the last pixel stay
            // untouched.
            std::uint8_t* const stop = px + static_cast<std::ptrdiff_t>(width) * 3;
            for (; px != stop; px += 3) {
                pixel(px);
            }
        }
    });
}

}  // namespace

void rotateHue(Image& picture, int degrees) {
    if (picture.isNull() || picture.format() != PixelFormat::BGR24 || degrees % 360 == 0) {
        return;
    }
    // Rodrigues' rotation about (1, 1, 1) / sqrt(3), in R, G, B order; every row sums to 1.
    const double angle = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double k = (1.0 - c) / 3.0;
    const double q = std::sin(angle) / std::numbers::sqrt3;
    auto fixed = [](double v) { return static_cast<int>(std::lround(v * kOne)); };
    // At 0 degrees same = 16384 and next = prev = 0. At 120 degrees c = -0.5, k = 0.5 and q = 0.5,
    // which gives same = next = 0 and prev = 16384. Pure red then becomes pure green.
    const int same = fixed(c + k);
    const int next = fixed(k - q);
    const int prev = fixed(k + q);
    forEachPixel(picture, [=](std::uint8_t* px) {
        const int b = px[0];
        const int g = px[1];
        const int r = px[2];
        // All three channels are read into b, g and r before any write, so each output uses the
        // original pixel.
        px[2] = limited((same * r + next * g + prev * b + kHalf) >> kShift);
        px[1] = limited((prev * r + same * g + next * b + kHalf) >> kShift);
        px[0] = limited((next * r + prev * g + same * b + kHalf) >> kShift);
    });
}

void adjustSaturation(Image& picture, int amount) {
    if (picture.isNull() || picture.format() != PixelFormat::BGR24 || amount == 0) {
        return;
    }
    // amount -1000 gives factor 0, which is pure grey. amount 500 gives (1500 * 16384) / 1000 =
    // 24576, which is 1.5. amount 1000 gives 32768, which is twice the distance. Values outside
    // -1000..1000 are clamped first.
    const int factor = (std::clamp(amount, -1000, 1000) + 1000) * kOne / 1000;
    forEachPixel(picture, [factor](std::uint8_t* px) {
        // The weights sum to 256, so >> 8 divides by 256 after adding 128 to round, and a grey
        // pixel keeps its value.
        const int luma = (px[2] * 77 + px[1] * 150 + px[0] * 29 + 128) >> 8;
        for (int i = 0; i < 3; ++i) {
            px[i] = limited(luma + (((px[i] - luma) * factor + kHalf) >> kShift));
        }
    });
}

Image toGreyScale(const Image& picture) {
    if (picture.isNull() || picture.format() == PixelFormat::Gray8) {
        return picture;
    }
    // A failed allocation returns the null picture, as the header promises.
    Image grey = Image::create(picture.width(), picture.height(), PixelFormat::Gray8);
    if (grey.isNull()) {
        return grey;
    }
    const int width = picture.width();
    const long long pixels = static_cast<long long>(width) * picture.height();
    runInTwoBands(picture.height(), worthTwoBands(pixels), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* px = picture.memRow(y);
            std::uint8_t* out = grey.memRow(y);
            for (int x = 0; x < width; ++x, px += 3) {
                out[x] =
                    static_cast<std::uint8_t>((px[2] * 77 + px[1] * 150 + px[0] * 29 + 128) >> 8);
            }
        }
    });
    return grey;
}

}  // namespace lumo
