/*
 * Turns a camera frame in one of eight named pixel formats into packed BGR rows of three bytes per
 * pixel with no padding. kNames maps GenICam format names to formats and back, and bytesPerPixel
 * gives a source pixel's width. Bayer formats go through a bilinear demosaic keyed by where the
 * red cell sits in its 2 × 2 tile. The other formats are copied, channel-swapped or replicated row
 * by row. Source rows may be padded, so stride is counted in bytes and is separate from the output
 * row length.
 */
#include "senslink/aravis/pixel_convert.h"

#include <cstddef>
#include <cstring>

namespace lumo::arv {
namespace {

struct NamedFormat {
    std::string_view name;
    PixelFormat format;
};
// Lookups compare names exactly, including case. pixelFormatName returns data() of these literals,
// so the returned pointer is null-terminated.
constexpr NamedFormat kNames[] = {
    {"BGR8", PixelFormat::BGR8},         {"RGB8", PixelFormat::RGB8},
    {"BayerRG8", PixelFormat::BayerRG8}, {"BayerGR8", PixelFormat::BayerGR8},
    {"BayerGB8", PixelFormat::BayerGB8}, {"BayerBG8", PixelFormat::BayerBG8},
    {"Mono8", PixelFormat::Mono8},       {"Mono16", PixelFormat::Mono16},
};

// Colour of the mosaic cell at (x, y): 0 blue, 1 green, 2 red. `redX`/`redY` place the red
// cell of the 2 x 2 tile.
struct Mosaic {
    int redX;
    int redY;
    int colour(int x, int y) const {
        // For BayerGR8 (redX 1, redY 0), cell (1,0) is red, (0,1) matches neither and is blue, and
        // (0,0) is green.
        const bool rx = (x & 1) == redX, ry = (y & 1) == redY;
        return rx && ry ? 2 : (!rx && !ry ? 0 : 1);
    }
};

// Non-Bayer formats would also reach the default, but convertToBgr only calls this for the four
// Bayer formats.
Mosaic mosaicOf(PixelFormat f) {
    switch (f) {
        case PixelFormat::BayerRG8:
            return {0, 0};
        case PixelFormat::BayerGR8:
            return {1, 0};
        case PixelFormat::BayerGB8:
            return {0, 1};
        default:  // BayerBG8
            return {1, 1};
    }
}

// Bilinear: each missing colour is the mean of the nearest cells of that colour (the two or
// four neighbours inside the frame). Edge pixels use the neighbours that exist.
void demosaic(Mosaic m, const std::uint8_t* src, int w, int h, std::size_t stride,
              std::uint8_t* bgr) {
    const auto at = [&](int x, int y) { return src[static_cast<std::size_t>(y) * stride + x]; };
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = bgr + static_cast<std::size_t>(y) * 3 * w;
        const bool inner = y > 0 && y + 1 < h;
        for (int x = 0; x < w; ++x, out += 3) {
            int sum[3] = {0, 0, 0}, count[3] = {0, 0, 0};
            // For an interior red or blue cell, the 3 × 3 block holds four greens and four cells
            // of the opposite colour. For a green cell, it holds two red and two blue.
            if (inner && x > 0 && x + 1 < w) {
                // Fast path: the 3 x 3 neighbourhood is inside the frame.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int c = m.colour(x + dx, y + dy);
                        sum[c] += at(x + dx, y + dy);
                        ++count[c];
                    }
                }
            } else {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) {
                            continue;
                        }
                        const int c = m.colour(xx, yy);
                        sum[c] += at(xx, yy);
                        ++count[c];
                    }
                }
            }
            // A pixel's own colour is the raw sample, never averaged.
            const int own = m.colour(x, y);
            for (int c = 0; c < 3; ++c) {
                if (c == own) {
                    out[c] = at(x, y);
                } else if (c == 1 && own != 1) {
                    // Green at a red or blue cell: its four edge neighbours only.
                    int s = 0, n = 0;
                    if (x > 0) {
                        s += at(x - 1, y), ++n;
                    }
                    if (x + 1 < w) {
                        s += at(x + 1, y), ++n;
                    }
                    if (y > 0) {
                        s += at(x, y - 1), ++n;
                    }
                    if (y + 1 < h) {
                        s += at(x, y + 1), ++n;
                    }
                    // A 1 × 1 frame has no neighbours, so green becomes 0 there.
                    out[c] = static_cast<std::uint8_t>(n ? (s + n / 2) / n : 0);
                } else {
                    // A rounded mean of the cells found: diagonal blues of 10, 11, 12 and 13
                    // around a red cell give (46+2)/4 = 12.
                    out[c] = static_cast<std::uint8_t>(count[c] ? (sum[c] + count[c] / 2) / count[c]
                                                                : 0);
                }
            }
        }
    }
}

}  // namespace

bool pixelFormatFromName(std::string_view name, PixelFormat& out) {
    for (const NamedFormat& n : kNames) {
        if (n.name == name) {
            out = n.format;
            return true;
        }
    }
    return false;
}

const char* pixelFormatName(PixelFormat f) {
    for (const NamedFormat& n : kNames) {
        if (n.format == f) {
            return n.name.data();
        }
    }
    // A format not in kNames gives an empty name.
    return "";
}

int bytesPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::BGR8:
        case PixelFormat::RGB8:
            return 3;
        case PixelFormat::Mono16:
            return 2;
        // The Bayer formats and Mono8 are one byte per pixel.
        default:
            return 1;
    }
}

void convertToBgr(PixelFormat f, const std::uint8_t* src, int w, int h, std::size_t stride,
                  std::uint8_t* bgr) {
    if (f == PixelFormat::BayerRG8 || f == PixelFormat::BayerGR8 || f == PixelFormat::BayerGB8 ||
        f == PixelFormat::BayerBG8) {
        demosaic(mosaicOf(f), src, w, h, stride, bgr);
        return;
    }
    // Output rows are exactly 3·w bytes, while source rows advance by stride.
    const std::size_t out = 3 * static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src + static_cast<std::size_t>(y) * stride;
        std::uint8_t* d = bgr + static_cast<std::size_t>(y) * out;
        switch (f) {
            case PixelFormat::BGR8:
                // Copies only 3·w bytes, so any source row padding is skipped.
                std::memcpy(d, s, out);
                break;
            case PixelFormat::RGB8:
                for (int x = 0; x < w; ++x, s += 3, d += 3) {
                    d[0] = s[2], d[1] = s[1], d[2] = s[0];
                }
                break;
            case PixelFormat::Mono8:
                for (int x = 0; x < w; ++x, d += 3) {
                    d[0] = d[1] = d[2] = s[x];
                }
                break;
            default:  // Mono16, little-endian as GenICam sends it
                for (int x = 0; x < w; ++x, d += 3) {
                    // Takes the high byte, the odd one in little-endian order: a sample of 0x1234
                    // arrives as 34 12 and becomes 0x12.
                    d[0] = d[1] = d[2] = s[2 * x + 1];
                }
                break;
        }
    }
}

}  // namespace lumo::arv
