/*
 * Blurs a rectangle of a three-channel 16-bit radiance picture with a box kernel of fractional
 * radius: taps within floor(radius) weigh 1, the two next taps weigh the fraction, and norm
 * divides by the total weight. Two passes of running sums do the work, first along rows into the
 * caller's float scratch and then down columns into dst, so the cost per pixel does not grow with
 * the radius. Taps past src repeat its nearest border pixel.
 */
#include "senslink/blur.h"

#include <algorithm>
#include <cmath>

namespace lumo::sim {

bool blurRegion(const RadianceView& src, float radius, int left, int top, int right, int bottom,
                RadianceBuffer& dst, std::vector<float>& scratch,
                const std::function<bool()>& cancelled) {
    // Asks only on rows that are multiples of 32, keeping the callback out of most rows.
    const auto stopHere = [&](int row) { return cancelled && row % 32 == 0 && cancelled(); };
    const int w = right - left;
    const int h = bottom - top;
    dst.reset(left, top, std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) {
        return true;
    }
    const int r = static_cast<int>(std::floor(radius));
    const float frac = radius - static_cast<float>(r);
    // Example: radius 1.5 gives r = 1, frac = 0.5 and norm = 1 / 4, so taps at 0 and ±1 weigh 0.25
    // each and taps at ±2 weigh 0.125, summing to 1.
    const float norm = 1.0f / (2.0f * r + 1.0f + 2.0f * frac);
    const int sx0 = src.x0;
    const int sx1 = src.x0 + src.width - 1;
    const int sy0 = src.y0;
    const int sy1 = src.y0 + src.height - 1;
    // Rows from r + 1 above top to r + 1 below bottom, cut to the rows src has, are the most the
    // vertical pass reads.
    const int rowFrom = std::max(sy0, top - r - 1);
    const int rowTo = std::min(sy1 + 1, bottom + r + 1);
    const int rows = rowTo - rowFrom;
    scratch.resize(static_cast<std::size_t>(rows) * w * 3);

    // Horizontal pass into float rows, over a copy of the row padded with its border pixels.
    const int pad = r + 1;
    // thread_local keeps the row's allocation between calls on the same thread.
    thread_local std::vector<float> padded;
    padded.resize(static_cast<std::size_t>(w + 2 * pad) * 3);
    for (int y = rowFrom; y < rowTo; ++y) {
        if (stopHere(y)) {
            return false;
        }
        const std::uint16_t* in = src.at(sx0, y);
        for (int i = 0; i < w + 2 * pad; ++i) {
            // Clamping the column into src repeats its edge pixels for taps past either side.
            const int x = std::clamp(left - pad + i, sx0, sx1) - sx0;
            padded[i * 3 + 0] = in[x * 3 + 0];
            padded[i * 3 + 1] = in[x * 3 + 1];
            padded[i * 3 + 2] = in[x * 3 + 2];
        }
        float* out = scratch.data() + static_cast<std::size_t>(y - rowFrom) * w * 3;
        // padded index of picture column x is x + pad.
        float inner[3] = {0.0f, 0.0f, 0.0f};
        // Seeds the sum with the full-weight window of output column 0, padded indexes pad - r to
        // pad + r.
        for (int i = pad - r; i <= pad + r; ++i) {
            for (int c = 0; c < 3; ++c) {
                inner[c] += padded[i * 3 + c];
            }
        }
        for (int x = 0; x < w; ++x) {
            const float* lo = &padded[(x + pad - r - 1) * 3];
            const float* hi = &padded[(x + pad + r + 1) * 3];
            const float* leave = &padded[(x + pad - r) * 3];
            for (int c = 0; c < 3; ++c) {
                out[x * 3 + c] = (inner[c] + frac * (lo[c] + hi[c])) * norm;
                // Slides the window one column: adds column x + r + 1 and drops column x - r,
                // leaving the sum for x + 1.
                inner[c] += hi[c] - leave[c];
            }
        }
    }

    // Vertical pass, a whole row of running sums at a time.
    const int n = w * 3;
    thread_local std::vector<float> inner;
    inner.assign(n, 0.0f);
    // Rows outside the filtered band map to its nearest row, which repeats src's top or bottom
    // row.
    const auto row = [&](int y) {
        return scratch.data() +
               static_cast<std::size_t>(std::clamp(y, rowFrom, rowTo - 1) - rowFrom) * n;
    };
    for (int i = -r; i <= r; ++i) {
        const float* a = row(top + i);
        for (int j = 0; j < n; ++j) {
            inner[j] += a[j];
        }
    }
    for (int y = top; y < bottom; ++y) {
        if (stopHere(y)) {
            return false;
        }
        const float* above = row(y - r - 1);
        const float* below = row(y + r + 1);
        const float* leaving = row(y - r);
        std::uint16_t* out = dst.row(y);
        for (int j = 0; j < n; ++j) {
            const float v = (inner[j] + frac * (above[j] + below[j])) * norm;
            // Rounds to nearest and holds the result to the 16-bit range.
            out[j] = static_cast<std::uint16_t>(std::clamp(v + 0.5f, 0.0f, 65535.0f));
            inner[j] += below[j] - leaving[j];
        }
    }
    return true;
}

}  // namespace lumo::sim
