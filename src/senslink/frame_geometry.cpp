#include "senslink/frame_geometry.h"

#include <algorithm>

#include "base/frame_sizes.h"
#include "senslink/senslink.h"

namespace lumo::sim {

// The scale is how many fine-frame pixels one pixel of the mode covers along each side.
bool modeGeometry(std::uint32_t operationMode, ModeGeometry& out) {
    switch (operationMode) {
        case kOperationLive:
            out = {kLiveWidth, kLiveHeight, 6};
            return true;
        case kOperationQuick:
            out = {kQuickWidth, kQuickHeight, 3};
            return true;
        case kOperationFine:
            out = {kFineWidth, kFineHeight, 1};
            return true;
        default:
            return false;
    }
}

Orientation decodeOrientation(std::uint32_t modeWord) {
    switch (modeWord & kOrientationMask) {
        case 0x00:
            return {0, false};
        case 0x08:
            return {0, true};
        case 0x10:
            return {90, false};
        case 0x18:
            return {90, true};
        case 0x0C:
            return {180, false};
        case 0x04:
            return {180, true};
        case 0x1C:
            return {270, false};
        // After masking, 0x14 is the only value that no case above lists.
        default:
            return {270, true};  // 0x14
    }
}

// Gives back the code decodeOrientation reads; a direction other than 90, 180 or 270 is coded as
// 0.
std::uint32_t orientationCode(Orientation o) {
    switch (o.direction) {
        case 90:
            return o.flip ? 0x18 : 0x10;
        case 180:
            return o.flip ? 0x04 : 0x0C;
        case 270:
            return o.flip ? 0x14 : 0x1C;
        default:
            return o.flip ? 0x08 : 0x00;
    }
}

int bytesPerLineFor(int width) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16.
    return ((24 * width + 31) / 32) * 4;
}

namespace {

// Sensor position of pixel (X, Y) of the whole turned frame.
void toSensor(const ModeGeometry& m, Orientation o, int fullWidth, int X, int Y, int& sx, int& sy) {
    // The mirror comes after the turn, so it is undone first, on the turned frame's x.
    const int x = o.flip ? fullWidth - 1 - X : X;
    switch (o.direction) {
        case 90:
            sx = Y;
            sy = m.height - 1 - x;
            break;
        case 180:
            sx = m.width - 1 - x;
            sy = m.height - 1 - Y;
            break;
        case 270:
            sx = m.width - 1 - Y;
            sy = x;
            break;
        default:
            sx = x;
            sy = Y;
            break;
    }
}

}  // namespace

bool computeLayout(std::uint32_t operationMode, std::uint32_t modeWord, RectL readout,
                   FrameLayout& out) {
    FrameLayout f;
    if (!modeGeometry(operationMode, f.mode)) {
        return false;
    }
    f.orientation = decodeOrientation(modeWord);
    const bool turned = f.orientation.direction == 90 || f.orientation.direction == 270;
    f.fullWidth = turned ? f.mode.height : f.mode.width;
    f.fullHeight = turned ? f.mode.width : f.mode.height;

    RectL crop{0, 0, f.fullWidth, f.fullHeight};
    const bool whole =
        readout.left == 0 && readout.top == 0 && readout.right == 0 && readout.bottom == 0;
    if (!whole) {
        if (readout.left >= readout.right || readout.top >= readout.bottom) {
            return false;
        }
        RectL r = readout;
        // A turned frame's readout arrives with x and y exchanged, so they are swapped back before
        // clipping.
        if (turned) {
            r = {readout.top, readout.left, readout.bottom, readout.right};
        }
        crop.left = std::max(r.left, 0);
        crop.top = std::max(r.top, 0);
        crop.right = std::min(r.right, f.fullWidth);
        crop.bottom = std::min(r.bottom, f.fullHeight);
        if (crop.left >= crop.right || crop.top >= crop.bottom) {
            return false;
        }
    }
    f.crop = crop;
    f.width = crop.right - crop.left;
    f.height = crop.bottom - crop.top;
    f.bytesPerLine = bytesPerLineFor(f.width);

    // The map is affine, so the crop origin and one step along x and along y give all six
    // coefficients. At 90 degrees without a mirror and a crop at (0, 0), this yields ax 0, bx 1,
    // cx 0, ay -1, by 0 and cy the mode height minus 1.
    int x0, y0, x1, y1, x2, y2;
    toSensor(f.mode, f.orientation, f.fullWidth, crop.left, crop.top, x0, y0);
    toSensor(f.mode, f.orientation, f.fullWidth, crop.left + 1, crop.top, x1, y1);
    toSensor(f.mode, f.orientation, f.fullWidth, crop.left, crop.top + 1, x2, y2);
    f.map = {x1 - x0, x2 - x0, x0, y1 - y0, y2 - y0, y0};

    int ex, ey;
    // For an axis-aligned affine map, the crop's two diagonal corners bound every sensor pixel the
    // frame reads.
    toSensor(f.mode, f.orientation, f.fullWidth, crop.right - 1, crop.bottom - 1, ex, ey);
    f.sensorBounds = {std::min(x0, ex), std::min(y0, ey), std::max(x0, ex) + 1,
                      std::max(y0, ey) + 1};
    out = f;
    return true;
}

// The same x and y exchange as in computeLayout, for turned orientations only.
RectL asReadout(RectL r, std::uint32_t modeWord) {
    const Orientation o = decodeOrientation(modeWord);
    if (o.direction == 90 || o.direction == 270) {
        return {r.top, r.left, r.bottom, r.right};
    }
    return r;
}

bool clipToDescribed(FrameLayout& f, const SenslinkFrame& image) {
    // A line must hold at least 3 bytes for each pixel of the described width.
    if (!image.pixels || image.width <= 0 || image.height <= 0 ||
        image.bytesPerLine < 3 * image.width) {
        return false;
    }
    // The layout only shrinks and keeps its origin, so the map stays valid; only the bounds are
    // recomputed from the new far corner.
    f.width = std::min(f.width, image.width);
    f.height = std::min(f.height, image.height);
    f.bytesPerLine = image.bytesPerLine;
    const int ax = f.map.sensorX(0, 0), ay = f.map.sensorY(0, 0);
    const int ex = f.map.sensorX(f.width - 1, f.height - 1);
    const int ey = f.map.sensorY(f.width - 1, f.height - 1);
    f.sensorBounds = {std::min(ax, ex), std::min(ay, ey), std::max(ax, ex) + 1,
                      std::max(ay, ey) + 1};
    return true;
}

}  // namespace lumo::sim
