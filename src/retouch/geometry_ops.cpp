/*
 * Rotates and mirrors pictures. rotatePicture moves pixels exactly for whole multiples of 90
 * degrees and samples bilinearly otherwise. A quarter turn is a blocked transposing copy. A half
 * turn is both in-place flips applied to a clone. For other angles each output pixel is mapped
 * back into the source and interpolated. Each routine splits its outer loop (output rows, row
 * pairs or flip rows) between threads with runInTwoBands, which worthTwoBands enables by pixel
 * count.
 */
#include "retouch/geometry_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "base/two_bands.h"

namespace lumo {

namespace {

// Source pixel of target pixel (x, y) in picture rows for a quarter turn: clockwise takes
// (y, h - 1 - x), counter-clockwise (w - 1 - y, x).
Image quarterTurn(const Image& picture, bool clockwise) {
    const int w = picture.width();
    const int h = picture.height();
    // The output swaps the sides: it is h wide and w high.
    Image out = Image::create(h, w, picture.format());
    if (out.isNull()) {
        return out;
    }
    const int bpp = picture.bytesPerPixel();
    const int stride = picture.stride();
    // Blocks keep the column walk through the source within the cache.
    constexpr int kBlock = 64;
    // The bands split the output rows, of which there are w, since the output is w high.
    runInTwoBands(w, worthTwoBands(static_cast<long long>(w) * h), [&](int begin, int end) {
        for (int by = begin; by < end; by += kBlock) {
            const int yEnd = std::min(by + kBlock, end);
            for (int bx = 0; bx < h; bx += kBlock) {
                const int xEnd = std::min(bx + kBlock, h);
                for (int y = by; y < yEnd; ++y) {
                    std::uint8_t* dst = out.row(y) + static_cast<std::ptrdiff_t>(bx) * bpp;
                    // Source column and the first source row of this run.
                    const int sx = clockwise ? y : w - 1 - y;
                    // With w = 3, h = 2 and a clockwise turn, output (0, 0) reads source column 0,
                    // row 1, and output (1, 0) reads column 0, row 0.
                    const int sy0 = clockwise ? h - 1 - bx : bx;
                    const std::uint8_t* src =
                        picture.row(sy0) + static_cast<std::ptrdiff_t>(sx) * bpp;
                    // Picture rows go down in memory by one stride each.
                    const std::ptrdiff_t step = clockwise ? stride : -stride;
                    // Three-byte pixels are copied one field at a time; the other branch copies a
                    // single byte per pixel.
                    if (bpp == 3) {
                        for (int x = bx; x < xEnd; ++x, src += step, dst += 3) {
                            dst[0] = src[0];
                            dst[1] = src[1];
                            dst[2] = src[2];
                        }
                    } else {
                        for (int x = bx; x < xEnd; ++x, src += step) {
                            *dst++ = *src;
                        }
                    }
                }
            }
        }
    });
    return out;
}

Image halfTurn(const Image& picture) {
    // Mirroring both ways on a copy gives the 180-degree turn and leaves the input untouched.
    Image out = picture.clone();
    if (!out.isNull()) {
        flipVertical(out);
        flipHorizontal(out);
    }
    return out;
}

Image anyAngle(const Image& picture, double degrees, FillColour fill) {
    const double angle = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int w = picture.width();
    const int h = picture.height();
    // This is the bounding box of the turned w x h picture. Subtracting 1e-6 stops float error
    // from adding an extra column at exact sizes. For 100 x 50 at 30 degrees: 86.6 + 25 = 111.6
    // gives 112 wide, and 50 + 43.3 = 93.3 gives 94 high.
    const auto outW = static_cast<long long>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-6));
    const auto outH = static_cast<long long>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-6));
    // The size is checked as long long before it is narrowed to int. An unacceptable size returns
    // a null picture.
    if (!Image::sizeAcceptable(outW, outH, picture.format())) {
        return {};
    }
    Image out = Image::create(static_cast<int>(outW), static_cast<int>(outH), picture.format());
    if (out.isNull()) {
        return out;
    }
    const int bpp = picture.bytesPerPixel();
    // The fill is laid out in memory order B, G, R. A one-byte picture gets the fill's luma with
    // the same 77/150/29 weights.
    const std::uint8_t fillSamples[3] = {fill.blue, fill.green, fill.red};
    const std::uint8_t greyFill =
        static_cast<std::uint8_t>((fill.red * 77 + fill.green * 150 + fill.blue * 29 + 128) >> 8);
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double ox = outW / 2.0;
    const double oy = outH / 2.0;
    runInTwoBands(out.height(), worthTwoBands(outW * outH), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < out.width(); ++x, dst += bpp) {
                // Inverse of a clockwise turn (y grows downwards) about the centres.
                const double dx = x + 0.5 - ox;
                const double dy = y + 0.5 - oy;
                const double sx = c * dx + s * dy + cx - 0.5;
                const double sy = -s * dx + c * dy + cy - 0.5;
                // Points up to half a pixel past the edge still sample, clamped to the edge
                // pixels. Anything further out takes the fill.
                if (sx < -0.5 || sy < -0.5 || sx > w - 0.5 || sy > h - 0.5) {
                    if (bpp == 3) {
                        std::memcpy(dst, fillSamples, 3);
                    } else {
                        *dst = greyFill;
                    }
                    continue;
                }
                const double fx = std::clamp(sx, 0.0, w - 1.0);
                const double fy = std::clamp(sy, 0.0, h - 1.0);
                // At fx == w - 1, x1 is clamped to x0 as well, so both weights fall on the edge
                // pixel.
                const int x0 = std::min(static_cast<int>(fx), w - 1);
                const int y0 = std::min(static_cast<int>(fy), h - 1);
                const int x1 = std::min(x0 + 1, w - 1);
                const int y1 = std::min(y0 + 1, h - 1);
                const double ax = fx - x0;
                const double ay = fy - y0;
                const std::uint8_t* r0 = picture.row(y0);
                const std::uint8_t* r1 = picture.row(y1);
                for (int k = 0; k < bpp; ++k) {
                    const double top = r0[x0 * bpp + k] * (1 - ax) + r0[x1 * bpp + k] * ax;
                    const double bottom = r1[x0 * bpp + k] * (1 - ax) + r1[x1 * bpp + k] * ax;
                    dst[k] = static_cast<std::uint8_t>(
                        std::clamp(std::lround(top * (1 - ay) + bottom * ay), 0L, 255L));
                }
            }
        }
    });
    return out;
}

}  // namespace

Image rotatePicture(const Image& picture, double degrees, FillColour fill) {
    if (picture.isNull()) {
        return {};
    }
    const double turns = degrees / 90.0;
    // Only exact multiples of 90 take the fast paths. 0 still returns a clone, not the input.
    if (turns == std::floor(turns)) {
        // Adding 4 brings negative turns into range. -90 gives -1 % 4 = -1, then 3, which is a
        // counter-clockwise quarter turn.
        switch (((static_cast<int>(turns) % 4) + 4) % 4) {
            case 0:
                return picture.clone();
            case 1:
                return quarterTurn(picture, true);
            case 2:
                return halfTurn(picture);
            default:
                return quarterTurn(picture, false);
        }
    }
    return anyAngle(picture, degrees, fill);
}

void flipHorizontal(Image& picture) {
    if (picture.isNull()) {
        return;
    }
    const int w = picture.width();
    const int bpp = picture.bytesPerPixel();
    runInTwoBands(picture.height(), worthTwoBands(static_cast<long long>(w) * picture.height()),
                  [&](int begin, int end) {
                      for (int y = begin; y < end; ++y) {
                          std::uint8_t* left = picture.memRow(y);
                          // right starts at the last pixel. The loop stops when the pointers meet,
                          // so the middle pixel of an odd width stays in place.
                          std::uint8_t* right = left + static_cast<std::ptrdiff_t>(w - 1) * bpp;
                          for (; left < right; left += bpp, right -= bpp) {
                              for (int k = 0; k < bpp; ++k) {
                                  std::swap(left[k], right[k]);
                              }
                          }
                      }
                  });
}

void flipVertical(Image& picture) {
    if (picture.isNull()) {
        return;
    }
    const int h = picture.height();
    // Whole strides are swapped, padding bytes included.
    const auto bytes = static_cast<std::size_t>(picture.stride());
    // Pairs of rows swap; each thread takes half of the pairs.
    runInTwoBands(h / 2, worthTwoBands(static_cast<long long>(picture.width()) * h),
                  [&](int begin, int end) {
                      for (int y = begin; y < end; ++y) {
                          std::swap_ranges(picture.memRow(y), picture.memRow(y) + bytes,
                                           picture.memRow(h - 1 - y));
                      }
                  });
}

}  // namespace lumo
