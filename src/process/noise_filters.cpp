/*
 * Applies a 3 x 3 median or mean to each channel of a picture in place, one row at a time. Written
 * rows lose their original bytes, so the originals of the row above and the current row are kept
 * in two scratch rows that swap roles each row. The row below is still read from the picture.
 */
#include "process/noise_filters.h"

#include <cstring>
#include <new>
#include <utility>

namespace lumo {

namespace {

// Leaves the smaller byte in a and the larger in b.
inline void order(std::uint8_t& a, std::uint8_t& b) {
    if (a > b) {
        std::swap(a, b);
    }
}

// Median of nine by a fixed exchange network (19 exchanges).
inline std::uint8_t median9(std::uint8_t p[9]) {
    order(p[1], p[2]);
    order(p[4], p[5]);
    order(p[7], p[8]);
    order(p[0], p[1]);
    order(p[3], p[4]);
    order(p[6], p[7]);
    order(p[1], p[2]);
    order(p[4], p[5]);
    order(p[7], p[8]);
    order(p[0], p[3]);
    order(p[5], p[8]);
    order(p[4], p[7]);
    order(p[3], p[6]);
    order(p[1], p[4]);
    order(p[2], p[5]);
    order(p[4], p[7]);
    order(p[4], p[2]);
    order(p[6], p[4]);
    order(p[4], p[2]);
    return p[4];
}

}  // namespace

bool NoiseFilters::apply(Image& picture, Kind kind) {
    if (picture.isNull()) {
        return false;
    }
    const int width = picture.width();
    const int height = picture.height();
    const int channels = picture.bytesPerPixel();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    // The scratch only grows, and a failed allocation returns before any byte of the picture
    // changes.
    if (scratch_.size() < 2 * rowBytes) {
        try {
            scratch_.resize(2 * rowBytes);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    std::uint8_t* above = scratch_.data();               // original of the row above
    std::uint8_t* current = scratch_.data() + rowBytes;  // original of the row being written
    std::memcpy(above, picture.memRow(0), rowBytes);
    for (int i = 0; i < height; ++i) {
        std::uint8_t* out = picture.memRow(i);
        std::memcpy(current, out, rowBytes);
        // Rows not yet written still hold their original bytes.
        const std::uint8_t* below = i + 1 < height ? picture.memRow(i + 1) : current;
        // On the top row the current row stands in for the one above, as it stands in for the one
        // below on the bottom row, so the edge repeats.
        const std::uint8_t* rows[3] = {i == 0 ? current : above, current, below};
        for (int x = 0; x < width; ++x) {
            const int left = (x == 0 ? x : x - 1) * channels;
            const int centre = x * channels;
            const int right = (x + 1 == width ? x : x + 1) * channels;
            for (int c = 0; c < channels; ++c) {
                std::uint8_t v[9];
                for (int r = 0; r < 3; ++r) {
                    v[3 * r] = rows[r][left + c];
                    v[3 * r + 1] = rows[r][centre + c];
                    v[3 * r + 2] = rows[r][right + c];
                }
                if (kind == Kind::Median) {
                    out[centre + c] = median9(v);
                } else {
                    unsigned sum = 0;
                    for (std::uint8_t value : v) {
                        sum += value;
                    }
                    // Adding 4 rounds to nearest: a sum of 13 gives 17 / 9 = 1, and a sum of 14
                    // gives 18 / 9 = 2. The sum is at most 9 x 255 = 2295.
                    out[centre + c] = static_cast<std::uint8_t>((sum + 4) / 9);
                }
            }
        }
        // The saved current row becomes the next row's above, and the old above buffer takes the
        // next row's copy.
        std::swap(above, current);
    }
    return true;
}

}  // namespace lumo
