#pragma once

// Where each pixel of a delivered frame comes from on the sensor. A frame is the sensor picture
// of the operation mode turned by the orientation code of the ModeWord and cut to the readout
// rectangle. The readout rectangle arrives in sensor orientation, which for a turned picture
// (90/270) means with its x and y exchanged.

#include <cstdint>

#include "senslink/camera_record.h"

namespace lumo {
struct SenslinkFrame;
}

namespace lumo::sim {

struct ModeGeometry {
    int width = 0;   // sensor columns of the mode
    int height = 0;  // sensor rows of the mode
    int scale = 0;   // fine-frame pixels per mode pixel along each side (6, 3, 1)
};

// False for an operation mode the camera does not have.
bool modeGeometry(std::uint32_t operationMode, ModeGeometry& out);

// Clockwise turn of the picture and a left-right mirror applied after the turn.
struct Orientation {
    int direction = 0;  // 0, 90, 180, 270
    bool flip = false;
};
Orientation decodeOrientation(std::uint32_t modeWord);
std::uint32_t orientationCode(Orientation o);
inline constexpr std::uint32_t kOrientationMask = 0x1C;

// sensor x = ax * x + bx * y + cx; sensor y = ay * x + by * y + cy for frame pixel (x, y),
// counted from the frame's top-left.
struct SensorMap {
    int ax = 1, bx = 0, cx = 0;
    int ay = 0, by = 1, cy = 0;
    int sensorX(int x, int y) const { return ax * x + bx * y + cx; }
    int sensorY(int x, int y) const { return ay * x + by * y + cy; }
};

struct FrameLayout {
    ModeGeometry mode;
    Orientation orientation;
    int fullWidth = 0;  // the whole turned frame
    int fullHeight = 0;
    RectL crop;  // part of the turned frame delivered (half-open)
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    SensorMap map;
    RectL sensorBounds;  // sensor pixels the frame reads (half-open)
};

int bytesPerLineFor(int width);

// An all-zero rectangle asks for the whole frame. False for an unknown mode or a rectangle that
// is inverted or reaches nothing of the frame; a rectangle that sticks out is clipped.
bool computeLayout(std::uint32_t operationMode, std::uint32_t modeWord, RectL readout,
                   FrameLayout& out);

// A rectangle in the turned frame's orientation expressed as the driver's readout rectangle.
RectL asReadout(RectL r, std::uint32_t modeWord);

// Limits a layout to the frame the caller described, never beyond it.
bool clipToDescribed(FrameLayout& f, const SenslinkFrame& image);

}  // namespace lumo::sim
