#pragma once

// The camera's signal chain from scene light to 8-bit BGR: exposure and gain, the lamp's warm
// cast, vignetting, black level and dark current, noise that grows with signal and gain, sensor
// clipping, the black and white balance corrections, gamma and contrast, black-and-white and
// negative output.

#include <array>
#include <cstdint>
#include <vector>

#include "senslink/frame_geometry.h"
#include "senslink/radiance.h"

namespace lumo::sim {

struct ModelParams {
    bool raw = false;
    bool noise = true;
    double exposureSeconds = 1335.0 / 16020.0;
    int gain = 0;  // 0, 1, 2: x1, x2, x4
    double gamma = 0.45;
    bool cooling = true;
    std::array<double, 3> whiteGain{1.0, 1.0, 1.0};  // blue, green, red
    std::array<double, 3> blackOffset{0.0, 0.0, 0.0};
    int contrastLevel = 0;  // 0..15, 0 = off
    bool mono = false;
    bool negative = false;
    std::uint64_t noiseSeed = 0;
};

// Sensor signal (0..1 of full well) for full lamp light, per channel, before vignetting.
std::array<double, 3> sensorScale(const ModelParams& p);
// Black level plus dark current accumulated over the exposure, per channel.
std::array<double, 3> sensorOffset(const ModelParams& p);
double gainFactor(int gain);

class SensorModel {
public:
    // Builds the tables for the parameters and mode; cheap when nothing changed.
    void prepare(const ModelParams& params, const ModeGeometry& mode);

    // Writes frame rows [y0, y1) (counted from the top) of the layout from the radiance into a
    // bottom-up BGR block of f.height rows; touches only the first 3 * width bytes of each row.
    void renderRows(const FrameLayout& f, const RadianceView& light, std::uint8_t* pixels,
                    int bytesPerLine, int y0, int y1) const;

    // Mean signal per channel (blue, green, red) over the frame, without noise, clipped like
    // the sensor and with the black balance taken off; the white balance is applied when
    // `white` is set. Samples a sparse grid on large frames.
    std::array<double, 3> meanSignal(const FrameLayout& f, const RadianceView& light,
                                     bool white) const;

private:
    ModelParams p_;
    ModeGeometry mode_;
    std::array<float, 3> scale_{};
    std::array<float, 3> offset_{};
    std::array<float, 3> black_{};
    std::array<float, 3> white_{};
    std::vector<float> vignetteX_;
    std::vector<float> vignetteY_;
    std::vector<std::uint8_t> tone_;  // 16384 steps of processed signal -> 8-bit
    std::vector<float> sigma_;        // 256 steps of sensor signal -> noise deviation
    float rawScale_ = 0.0f;
};

// The coordinate scene straight into the frame (no imaging model).
void renderCoordinates(const FrameLayout& f, std::uint8_t* pixels, int bytesPerLine);

// Grey value of a BGR pixel (integer weights summing to 256).
inline int lumaOf(int b, int g, int r) {
    return (29 * b + 150 * g + 77 * r + 128) >> 8;
}

}  // namespace lumo::sim
