#pragma once

// How a frame of the table's geometry (live, quick, fine; turned by the ModeWord, cut to the
// readout rectangle) comes from a camera whose sensor has another size: the table's fine frame
// covers the largest centred part of the sensor with its aspect ratio, the camera reads only
// the rows and columns the frame needs (its region of interest, binned where that helps), and
// each frame pixel is the mean of the camera pixels under it, or the nearest one where the
// sensor has fewer pixels than the frame.

#include <array>
#include <cstdint>
#include <vector>

#include "senslink/frame_geometry.h"

namespace lumo::arv {

// What the camera accepts for its region of interest, in binned pixels.
struct RoiLimits {
    int widthMax = 0;
    int heightMax = 0;
    int widthMin = 1;
    int heightMin = 1;
    int widthStep = 1;
    int heightStep = 1;
    int offsetXStep = 1;
    int offsetYStep = 1;
};

struct Roi {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int binning = 1;
    bool operator==(const Roi&) const = default;
};

// Per-channel tone table (balances), then grey (0x40) and negative (0x20).
struct Tone {
    std::array<std::array<std::uint8_t, 256>, 3> lut{};
    bool mono = false;
    bool negative = false;
    static Tone neutral();
};

class FrameSampler {
public:
    // The binning a frame of this layout can use on this sensor: whole camera pixels per frame
    // pixel, at most maxBinning.
    static int usefulBinning(const sim::FrameLayout& f, int sensorWidth, int sensorHeight,
                             int maxBinning);

    // Plans the region of interest and the sampling; limits are in pixels of `binning`.
    // False when the camera cannot give the region.
    bool plan(const sim::FrameLayout& f, int sensorWidth, int sensorHeight, int binning,
              const RoiLimits& limits);
    const Roi& roi() const { return roi_; }
    const sim::FrameLayout& layout() const { return layout_; }

    // Writes frame rows [rowBegin, rowEnd) (counted from the top) into `out`, bottom row
    // first, from `bgr`: the region of interest converted to packed BGR rows.
    void render(const std::uint8_t* bgr, const Tone& tone, std::uint8_t* out, int bytesPerLine,
                int rowBegin, int rowEnd) const;

private:
    struct Span {
        int start = 0;
        int count = 1;
    };
    sim::FrameLayout layout_;
    Roi roi_;
    std::vector<Span> columns_;  // by sensor column of the mode, from layout_.sensorBounds.left
    std::vector<Span> rows_;     // by sensor row of the mode, from layout_.sensorBounds.top
};

}  // namespace lumo::arv
