/*
 * Sharpens or softens a picture against the 3 x 3 box mean of each sample, in fixed point. sharpen
 * turns the amount into an integer factor, allocates the target picture and the column-sum scratch
 * up front, and then runs sharpenRows over one or two row bands. Each band gets its own slice of
 * the scratch. The caller's picture is swapped for the result only after every allocation has
 * succeeded.
 */
#include "retouch/sharpen.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/two_bands.h"

namespace lumo {

namespace {

// The factor holds strength / 9 in units of 1/16384; adding 1 << 13 before the shift rounds to the
// nearest integer.
constexpr int kSharpenShift = 14;

// `columns` holds the row's width in samples plus one pixel either side.
void sharpenRows(const Image& source, Image& target, int begin, int end, int factor, int* columns) {
    const int bpp = source.bytesPerPixel();
    const int bytes = source.width() * bpp;
    const int last = source.height() - 1;
    // Shifting by one pixel lets col[-bpp..-1] and col[bytes..bytes+bpp-1] hold the padding, so
    // the buffer must hold bytes + 2 * bpp ints.
    int* col = columns + bpp;
    for (int y = begin; y < end; ++y) {
        // Rows past the top or bottom clamp to the edge row, so a border row counts twice in its
        // vertical sum.
        const std::uint8_t* up = source.memRow(std::min(y + 1, last));
        const std::uint8_t* mid = source.memRow(y);
        const std::uint8_t* down = source.memRow(std::max(y - 1, 0));
        for (int j = 0; j < bytes; ++j) {
            col[j] = up[j] + mid[j] + down[j];
        }
        // Copying the edge pixel's column sums into the padding makes the horizontal sum repeat
        // the border, matching the clamped rows.
        for (int c = 0; c < bpp; ++c) {
            col[c - bpp] = col[c];
            col[bytes + c] = col[bytes - bpp + c];
        }
        std::uint8_t* out = target.memRow(y);
        for (int j = 0; j < bytes; ++j) {
            // The 3 x 3 sum minus nine times the centre is -9 (c - mean). Example: c = 100 with
            // eight neighbours of 90 gives sum 820 and detail 80; with factor 1820 (amount 250),
            // (80 * 1820 + 8192) >> 14 = 9, so out = 109.
            const int sum = col[j - bpp] + col[j] + col[j + bpp];
            const int detail = 9 * mid[j] - sum;
            const int v =
                mid[j] + ((detail * factor + (1 << (kSharpenShift - 1))) >> kSharpenShift);
            out[j] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
    }
}

}  // namespace

bool sharpen(Image& picture, int amount) {
    if (picture.isNull() || amount == 0) {
        return true;
    }
    amount = std::clamp(amount, -1000, 1000);
    const double strength = amount > 0 ? amount / 250.0 : amount / 1000.0;
    // Example: amount 250 gives strength 1.0 and factor lround(16384 / 9) = 1820; amount -1000
    // gives -1820; amount 1000 gives about 7282, so detail (at most 2295 in size) times factor
    // stays well inside int.
    const int factor = static_cast<int>(std::lround(strength / 9.0 * (1 << kSharpenShift)));
    Image target = Image::create(picture.width(), picture.height(), picture.format());
    if (target.isNull()) {
        return false;
    }
    // Column sums for both threads, made here so that no thread allocates.
    const auto rowSamples = static_cast<std::size_t>(picture.width() + 2) * picture.bytesPerPixel();
    std::vector<int> columns;
    try {
        columns.resize(2 * rowSamples);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int middle = picture.height() / 2;
    const long long pixels = static_cast<long long>(picture.width()) * picture.height();
    runInTwoBands(picture.height(), worthTwoBands(pixels), [&](int begin, int end) {
        // The band that starts at middle, and not at row 0, takes the second half of the scratch,
        // so two bands never write the same column sums; a one-row picture (middle 0) uses the
        // first half.
        int* own = columns.data() + (begin >= middle && begin > 0 ? rowSamples : 0);
        sharpenRows(picture, target, begin, end, factor, own);
    });
    // Reached only after the target and the scratch were allocated, so on false the caller's
    // picture is untouched.
    picture = target;
    return true;
}

}  // namespace lumo
