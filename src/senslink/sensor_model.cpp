/*
 * Turns a 16-bit radiance buffer into 8-bit, bottom-up, three-channel frame rows the way a
 * simulated sensor would. prepare must run before renderRows or meanSignal. It caches per-channel
 * scale, offset, black and white factors from the parameters, and it rebuilds the vignetting
 * profiles, tone table and noise-sigma table only when the mode size, gamma or contrast, or gain
 * changed. renderRows maps each output pixel to a sensor pixel through the layout's map and
 * applies vignetting, offset, noise, black and white correction and tone. meanSignal samples the
 * same chain without noise, and renderCoordinates writes a position code in place of light.
 */
#include "senslink/sensor_model.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace lumo::sim {
namespace {

// sensorScale is linear in exposure relative to this reference: at this exposure and gain 0, a
// full 65535 radiance yields a green signal of kReferenceSignal.
constexpr double kReferenceSeconds = 1335.0 / 16020.0;  // a well-exposed slide
constexpr double kReferenceSignal = 0.75;               // green signal of full light there
// Channel multipliers in blue, green, red order, the order of the output bytes, so blue comes out
// weakest and red strongest.
constexpr std::array<double, 3> kLampCast = {0.72, 1.0, 1.22};
constexpr std::array<double, 3> kBlackLevel = {0.012, 0.010, 0.014};
constexpr double kDarkPerSecondCooled = 0.0015;
constexpr double kDarkPerSecondWarm = 0.03;
constexpr double kReadNoise = 0.0025;
// Full-well count for the shot-noise term: at full signal s = 1 and gain 1, shot variance is
// 1/6000.
constexpr double kFullWell = 6000.0;
constexpr double kVignetting = 0.12;
// Tone lookup resolution: processed signals in [0, 1] are rounded to one of 16384 steps.
constexpr int kToneSteps = 16384;
constexpr int kNoiseTable = 1 << 16;

// 65536 standard-normal samples clipped to ±4, drawn once from a fixed seed, so every frame draws
// its noise from the same table.
const std::vector<float>& gaussTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kNoiseTable);
        std::mt19937 rng(0x5EB5u);
        std::normal_distribution<float> n(0.0f, 1.0f);
        for (float& v : t) {
            v = std::clamp(n(rng), -4.0f, 4.0f);
        }
        return t;
    }();
    return table;
}

// Mixes the seed and the row index into 32 bits, so each row's noise start depends only on (seed,
// y), not on which thread renders it or in what order.
std::uint32_t rowSeed(std::uint64_t seed, int y) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(y + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

}  // namespace

// Gain 0 or below gives 1, gain 1 gives 2, and any higher gain gives 4.
double gainFactor(int gain) {
    return gain <= 0 ? 1.0 : (gain == 1 ? 2.0 : 4.0);
}

std::array<double, 3> sensorScale(const ModelParams& p) {
    // Example: twice the reference exposure at gain 1 gives 0.75 · 2 · 2 = 3.0, so radiance above
    // about a third of full scale clips.
    const double s =
        kReferenceSignal * (p.exposureSeconds / kReferenceSeconds) * gainFactor(p.gain);
    // Raw mode skips the lamp cast here, and the black level and dark signal in sensorOffset.
    if (p.raw) {
        return {s, s, s};
    }
    return {s * kLampCast[0], s * kLampCast[1], s * kLampCast[2]};
}

std::array<double, 3> sensorOffset(const ModelParams& p) {
    if (p.raw) {
        return {0.0, 0.0, 0.0};
    }
    // Dark signal grows with both time and gain; for example, warm, 1 s, gain 0 adds 0.03 to every
    // channel.
    const double dark = (p.cooling ? kDarkPerSecondCooled : kDarkPerSecondWarm) *
                        p.exposureSeconds * gainFactor(p.gain);
    return {kBlackLevel[0] + dark, kBlackLevel[1] + dark, kBlackLevel[2] + dark};
}

void SensorModel::prepare(const ModelParams& params, const ModeGeometry& mode) {
    // These flags are taken before p_ and mode_ are overwritten, because they compare against the
    // previous call's parameters.
    const bool toneChanged =
        tone_.empty() || params.gamma != p_.gamma || params.contrastLevel != p_.contrastLevel;
    const bool sigmaChanged = sigma_.empty() || params.gain != p_.gain;
    const bool modeChanged = mode.width != mode_.width || mode.height != mode_.height;
    p_ = params;
    mode_ = mode;
    const auto scale = sensorScale(params);
    const auto offset = sensorOffset(params);
    for (int c = 0; c < 3; ++c) {
        // Dividing by 65535 lets scale_ multiply 16-bit radiance directly into the 0..1 signal
        // range.
        scale_[c] = static_cast<float>(scale[c] / 65535.0);
        offset_[c] = static_cast<float>(offset[c]);
        black_[c] = static_cast<float>(params.blackOffset[c]);
        white_[c] = static_cast<float>(params.whiteGain[c]);
    }
    // Raw output uses the green scale for every channel and maps straight to 0..255.
    rawScale_ = static_cast<float>(scale[1] / 65535.0 * 255.0);

    if (modeChanged) {
        const auto profile = [](int n) {
            std::vector<float> v(n);
            for (int i = 0; i < n; ++i) {
                // t runs over pixel centres from −1 + 1/n to 1 − 1/n, so the profile is about 0.88
                // at both edges and close to 1 in the middle.
                const double t = (2.0 * i + 1.0) / n - 1.0;
                v[i] = static_cast<float>(1.0 - kVignetting * t * t);
            }
            return v;
        };
        vignetteX_ = profile(mode.width);
        vignetteY_ = profile(mode.height);
    }
    if (toneChanged) {
        tone_.resize(kToneSteps);
        const double g = std::clamp(params.gamma, 0.05, 5.0);
        // Contrast level is clamped to 0..15 and mapped to a blend of 0..0.8 from the gamma curve
        // toward its smoothstep.
        const double contrast = std::clamp(params.contrastLevel, 0, 15) / 15.0 * 0.8;
        for (int i = 0; i < kToneSteps; ++i) {
            double v = std::pow(i / double(kToneSteps - 1), g);
            v += contrast * (v * v * (3.0 - 2.0 * v) - v);
            tone_[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        }
    }
    if (sigmaChanged) {
        sigma_.resize(256);
        const double gf = gainFactor(params.gain);
        for (int i = 0; i < 256; ++i) {
            const double s = i / 255.0;
            // Read noise and shot noise add in quadrature, both scaled by gain, indexed by signal
            // quantized to 256 levels.
            sigma_[i] = static_cast<float>(
                std::sqrt(kReadNoise * gf * kReadNoise * gf + s * gf / kFullWell));
        }
    }
}

void SensorModel::renderRows(const FrameLayout& f, const RadianceView& light, std::uint8_t* pixels,
                             int bytesPerLine, int y0, int y1) const {
    const float* gauss = gaussTable().data();
    // Radiance elements between successive output pixels of a row, derived from the map's
    // per-pixel sensor steps.
    const std::ptrdiff_t step = f.map.ay * light.stride + f.map.ax * 3;
    const bool mono = p_.mono;
    const bool negative = p_.negative;
    const auto finish = [&](std::uint8_t* o, int b, int g, int r) {
        if (mono) {
            b = g = r = lumaOf(b, g, r);
        }
        if (negative) {
            b = 255 - b;
            g = 255 - g;
            r = 255 - r;
        }
        o[0] = static_cast<std::uint8_t>(b);
        o[1] = static_cast<std::uint8_t>(g);
        o[2] = static_cast<std::uint8_t>(r);
    };

    for (int y = y0; y < y1; ++y) {
        // Rows are written bottom-up: output row y lands at line height − 1 − y.
        std::uint8_t* o = pixels + static_cast<std::ptrdiff_t>(f.height - 1 - y) * bytesPerLine;
        int sx = f.map.sensorX(0, y);
        int sy = f.map.sensorY(0, y);
        const std::uint16_t* r = light.at(sx, sy);
        if (p_.raw) {
            // Raw path: no vignetting, offset, noise, black or white correction, or tone curve;
            // values round and cap at 255.
            for (int x = 0; x < f.width; ++x, o += 3, r += step) {
                int v[3];
                for (int c = 0; c < 3; ++c) {
                    const float s = r[c] * rawScale_;
                    v[c] = s >= 255.0f ? 255 : static_cast<int>(s + 0.5f);
                }
                finish(o, v[0], v[1], v[2]);
            }
            continue;
        }
        std::uint32_t ni = rowSeed(p_.noiseSeed, y);
        const bool noisy = p_.noise;
        for (int x = 0; x < f.width; ++x, o += 3, r += step, sx += f.map.ax, sy += f.map.ay) {
            const float vig = vignetteX_[sx] * vignetteY_[sy];
            int v[3];
            for (int c = 0; c < 3; ++c) {
                float s = r[c] * scale_[c] * vig + offset_[c];
                if (noisy) {
                    // The sigma index comes from the signal before noise is added, clamped to
                    // 0..255.
                    const int si = s >= 1.0f ? 255 : (s <= 0.0f ? 0 : static_cast<int>(s * 255.0f));
                    // ni advances once per channel and wraps through the table mask.
                    s += gauss[ni++ & (kNoiseTable - 1)] * sigma_[si];
                }
                s = std::clamp(s, 0.0f, 1.0f);
                // Black is subtracted first, then the white gain is applied, and the result is
                // clamped before the tone lookup.
                const float p = std::clamp((s - black_[c]) * white_[c], 0.0f, 1.0f);
                v[c] = tone_[static_cast<int>(p * (kToneSteps - 1) + 0.5f)];
            }
            finish(o, v[0], v[1], v[2]);
        }
    }
}

std::array<double, 3> SensorModel::meanSignal(const FrameLayout& f, const RadianceView& light,
                                              bool white) const {
    // Subsamples to roughly 65536 points; for example, 1920 × 1080 gives sqrt(31.6) ≈ 5.6, so
    // every 5th pixel in each direction.
    const int stepPx =
        std::max(1, static_cast<int>(std::sqrt(double(f.width) * f.height / 65536.0)));
    double sum[3] = {0, 0, 0};
    long long n = 0;
    for (int y = 0; y < f.height; y += stepPx) {
        for (int x = 0; x < f.width; x += stepPx) {
            const int sx = f.map.sensorX(x, y);
            const int sy = f.map.sensorY(x, y);
            const std::uint16_t* r = light.at(sx, sy);
            const float vig = p_.raw ? 1.0f : vignetteX_[sx] * vignetteY_[sy];
            for (int c = 0; c < 3; ++c) {
                const float s = std::clamp(r[c] * scale_[c] * vig + offset_[c], 0.0f, 1.0f);
                float p = s - black_[c];
                // With white false, the white gains are left out of the means.
                if (white) {
                    p *= white_[c];
                }
                sum[c] += std::clamp(p, 0.0f, 1.0f);
            }
            ++n;
        }
    }
    // Reached only for an empty frame.
    if (n == 0) {
        return {0.0, 0.0, 0.0};
    }
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// Encodes each pixel's fine-frame position: blue holds the low byte of fx, green the low byte of
// fy, and red (fx >> 8) + 17 · (fy >> 8), truncated to 8 bits.
void renderCoordinates(const FrameLayout& f, std::uint8_t* pixels, int bytesPerLine) {
    const int k = f.mode.scale;
    for (int y = 0; y < f.height; ++y) {
        std::uint8_t* o = pixels + static_cast<std::ptrdiff_t>(f.height - 1 - y) * bytesPerLine;
        int sx = f.map.sensorX(0, y);
        int sy = f.map.sensorY(0, y);
        for (int x = 0; x < f.width; ++x, o += 3, sx += f.map.ax, sy += f.map.ay) {
            const int fx = sx * k;
            const int fy = sy * k;
            o[0] = static_cast<std::uint8_t>(fx & 0xff);
            o[1] = static_cast<std::uint8_t>(fy & 0xff);
            o[2] = static_cast<std::uint8_t>((fx >> 8) + 17 * (fy >> 8));
        }
    }
}

}  // namespace lumo::sim
