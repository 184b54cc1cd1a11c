/*
 * Maps a frame layout of the table onto a camera sensor of any size. regionOf picks the centred
 * area with the fine frame's aspect ratio. Axis turns mode pixels into binned camera coordinates,
 * and align snaps the result to what the camera accepts. plan must run before render: it stores
 * the region of interest, the layout, and per-column and per-row spans, which render indexes by
 * sensor coordinate to average, tone and write each output pixel bottom-up.
 */
#include "senslink/aravis/frame_sampler.h"

#include <algorithm>
#include <cmath>

#include "base/frame_sizes.h"

namespace lumo::arv {
namespace {

// The centred part of the sensor with the fine frame's aspect ratio.
struct Region {
    double x, y, width, height;
};

Region regionOf(int sensorWidth, int sensorHeight) {
    const double w = sensorWidth, h = sensorHeight;
    // Comparing cross-products avoids a division. When the sensor is at least as wide as the fine
    // aspect, the full height is used and the width is trimmed equally on both sides; otherwise
    // the height is trimmed.
    if (w * kFineHeight >= h * kFineWidth) {
        const double rw = h * kFineWidth / kFineHeight;
        return {(w - rw) / 2, 0, rw, h};
    }
    const double rh = w * kFineHeight / kFineWidth;
    return {0, (h - rh) / 2, w, rh};
}

// Camera pixels (origin, per mode pixel) along one axis, in binned pixels.
struct Axis {
    double origin;
    double step;
    // step counts binned camera pixels per mode pixel. For example, a region 3000 wide with 1000
    // fine pixels, scale 2 and binning 2 gives step 3, and origin is the region start divided by
    // the binning.
    Axis(double regionStart, double regionSize, int finePixels, int scale, int binning)
        : origin(regionStart / binning), step(regionSize * scale / finePixels / binning) {}
    // Half-open camera range under mode pixel i.
    void range(int i, int& begin, int& end) const {
        // Rounding both edges keeps neighbouring ranges contiguous and non-overlapping, and the
        // max keeps every range at least one pixel wide. With origin 0 and step 1.5, pixel 0 gets
        // [0,2) and pixel 1 gets [2,3).
        if (step >= 1.0) {
            begin = static_cast<int>(std::lround(origin + i * step));
            end = std::max(begin + 1, static_cast<int>(std::lround(origin + (i + 1) * step)));
        } else {
            // Here mode pixels outnumber camera pixels, so each mode pixel takes the camera pixel
            // under its centre, and neighbours may share one. With step 0.5, pixel 3 gives
            // floor(1.75) = 1.
            begin = static_cast<int>(std::floor(origin + (i + 0.5) * step));
            end = begin + 1;
        }
    }
};

// Aligns [begin, end) to the camera's steps inside [0, max); false when it cannot.
bool align(int& begin, int& end, int max, int minSize, int sizeStep, int offsetStep) {
    // Steps of zero or less are treated as 1 so the modulo and division below never divide by
    // zero.
    sizeStep = std::max(sizeStep, 1);
    offsetStep = std::max(offsetStep, 1);
    begin = std::clamp(begin, 0, max);
    end = std::clamp(end, 0, max);
    // Rounding begin down to the offset step widens the range to the left instead of losing
    // pixels.
    begin -= begin % offsetStep;
    int size = std::max(end - begin, minSize);
    // The size is rounded up to a multiple of sizeStep. For example, begin 5, end 17, offset step
    // 4 and size step 8 give begin 4, size 13 rounded to 16, and end 20.
    size = (size + sizeStep - 1) / sizeStep * sizeStep;
    if (size > max) {
        return false;
    }
    // When the range runs past max, it keeps its size and moves left to the largest offset-aligned
    // start that still fits.
    if (begin + size > max) {
        begin = (max - size) / offsetStep * offsetStep;
    }
    end = begin + size;
    return begin >= 0;
}

}  // namespace

Tone Tone::neutral() {
    Tone t;
    for (auto& channel : t.lut) {
        for (int v = 0; v < 256; ++v) {
            channel[v] = static_cast<std::uint8_t>(v);
        }
    }
    return t;
}

// perPixel is the number of camera pixels per mode pixel along the tighter axis. Truncating it
// means binning never merges more than one mode pixel's worth. The result is clamped to
// 1..maxBinning, and a maxBinning of zero or less acts as 1.
int FrameSampler::usefulBinning(const sim::FrameLayout& f, int sensorWidth, int sensorHeight,
                                int maxBinning) {
    const Region r = regionOf(sensorWidth, sensorHeight);
    const double perPixel =
        std::min(r.width * f.mode.scale / kFineWidth, r.height * f.mode.scale / kFineHeight);
    return std::clamp(static_cast<int>(perPixel), 1, std::max(maxBinning, 1));
}

bool FrameSampler::plan(const sim::FrameLayout& f, int sensorWidth, int sensorHeight, int binning,
                        const RoiLimits& limits) {
    if (sensorWidth <= 0 || sensorHeight <= 0 || binning <= 0 || limits.widthMax <= 0 ||
        limits.heightMax <= 0) {
        return false;
    }
    const Region r = regionOf(sensorWidth, sensorHeight);
    const Axis ax(r.x, r.width, kFineWidth, f.mode.scale, binning);
    const Axis ay(r.y, r.height, kFineHeight, f.mode.scale, binning);
    const RectL& b = f.sensorBounds;
    // sensorBounds is half-open, so its first and last pixels give the outer camera edges. The
    // inner ends of those two ranges go to `unused`.
    int x0, x1, y0, y1, unused;
    ax.range(b.left, x0, unused);
    ax.range(b.right - 1, unused, x1);
    ay.range(b.top, y0, unused);
    ay.range(b.bottom - 1, unused, y1);
    if (!align(x0, x1, limits.widthMax, limits.widthMin, limits.widthStep, limits.offsetXStep) ||
        !align(y0, y1, limits.heightMax, limits.heightMin, limits.heightStep, limits.offsetYStep)) {
        return false;
    }
    // The region is held in binned pixels, the units the limits were given in.
    roi_ = {x0, y0, x1 - x0, y1 - y0, binning};
    layout_ = f;
    // Spans are made relative to the aligned origin and clamped inside the region, each at least
    // one pixel. This keeps render inside a width × height buffer even after alignment moved the
    // region.
    const auto spans = [](const Axis& axis, int first, int count, int origin, int size,
                          std::vector<Span>& out) {
        out.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            int begin, end;
            axis.range(first + i, begin, end);
            begin = std::clamp(begin - origin, 0, size - 1);
            end = std::clamp(end - origin, begin + 1, size);
            out[static_cast<std::size_t>(i)] = {begin, end - begin};
        }
    };
    spans(ax, b.left, b.right - b.left, x0, roi_.width, columns_);
    spans(ay, b.top, b.bottom - b.top, y0, roi_.height, rows_);
    return true;
}

void FrameSampler::render(const std::uint8_t* bgr, const Tone& tone, std::uint8_t* out,
                          int bytesPerLine, int rowBegin, int rowEnd) const {
    const sim::FrameLayout& f = layout_;
    const std::size_t stride = 3 * static_cast<std::size_t>(roi_.width);
    const sim::SensorMap& m = f.map;
    for (int y = rowBegin; y < rowEnd; ++y) {
        // Output is bottom-up: frame row y lands on line height-1-y of out.
        std::uint8_t* d = out + static_cast<std::size_t>(f.height - 1 - y) * bytesPerLine;
        for (int x = 0; x < f.width; ++x, d += 3) {
            // The sensor map gives the sensor column and row behind output pixel (x, y), which
            // allows turned modes. Spans are indexed from the bounds' left and top edges.
            const Span& c =
                columns_[static_cast<std::size_t>(m.sensorX(x, y) - f.sensorBounds.left)];
            const Span& r = rows_[static_cast<std::size_t>(m.sensorY(x, y) - f.sensorBounds.top)];
            int v[3];
            if (c.count == 1 && r.count == 1) {
                const std::uint8_t* s =
                    bgr + static_cast<std::size_t>(r.start) * stride + 3 * c.start;
                v[0] = s[0], v[1] = s[1], v[2] = s[2];
            } else {
                int sum[3] = {0, 0, 0};
                for (int yy = r.start; yy < r.start + r.count; ++yy) {
                    const std::uint8_t* s =
                        bgr + static_cast<std::size_t>(yy) * stride + 3 * c.start;
                    for (int xx = 0; xx < c.count; ++xx, s += 3) {
                        sum[0] += s[0], sum[1] += s[1], sum[2] += s[2];
                    }
                }
                const int n = c.count * r.count;
                for (int k = 0; k < 3; ++k) {
                    // This is a rounded mean: a sum of 10 over 4 pixels gives (10+2)/4 = 3.
                    v[k] = (sum[k] + n / 2) / n;
                }
            }
            for (int k = 0; k < 3; ++k) {
                v[k] = tone.lut[static_cast<std::size_t>(k)][static_cast<std::size_t>(v[k])];
            }
            if (tone.mono) {
                // The weights for blue, green and red add to 256, and the 128 rounds before the
                // shift. Pure green 255 gives (38250+128)>>8 = 149 in all three channels.
                v[0] = v[1] = v[2] = (29 * v[0] + 150 * v[1] + 77 * v[2] + 128) >> 8;
            }
            for (int k = 0; k < 3; ++k) {
                // Negation comes last, after the tone table and grey.
                d[k] = static_cast<std::uint8_t>(tone.negative ? 255 - v[k] : v[k]);
            }
        }
    }
}

}  // namespace lumo::arv
