#pragma once

#include "base/view_types.h"

namespace lumo {

// Bar length and width in the pixels of the shown picture.
struct ScaleBarSize {
    int length = 0;
    int width = 0;
};

// From the calibration's bar (Fine pixels): a still saved reduced is scaled by its factor
// (rounded half up); then the live picture divides by 6 and a still that is not full size by 3.
ScaleBarSize scaleBarSize(int fineLength, int fineWidth, bool live, bool resizeSave,
                          double stillScale, int shootExposureMode);

// The factor of a still saved reduced: ResizeSaveSize 0, 1, 2 give 0.75, 0.5, 0.25.
double stillScaleFactor(bool preparedForShot, bool resizeSave, int resizeSaveSize);

// Default reference point of the bar: its left (or lower) end one tenth of the shown width
// from the left, its lower edge at nine tenths of the shown height.
ViewPoint scaleBarDefaultPosition(ScaleBarSize size, bool horizontal, const ViewRectF& source);

// The bar position a display keeps between builds.
class ScaleBarPlacement {
public:
    struct Build {
        bool live = false;
        bool afterStillExecute = false;  // a new capture, open or retouch is shown
        bool resizeSave = false;
        bool capturedStill = false;  // ImageState Captured or CapturedSaved
        int fineMode = 0;
        int shootBufferSize = 0;
        bool dir90 = false;
    };

    // Position for a (re)build: the default in the listed cases, else the kept one.
    ViewPoint rebuild(const Build& b, ViewPoint defaultPosition);
    // The bar follows the pointer while dragged, limited to the bitmap.
    void dragTo(ViewPoint p, int bitmapWidth, int bitmapHeight);

    ViewPoint position() const { return pos_; }
    bool hasPosition() const { return pos_.x != -1 || pos_.y != -1; }

private:
    ViewPoint pos_{-1, -1};
    bool capturedOnce_ = false;
    bool built_ = false;
    int lastFineMode_ = 0;
    int lastShootBufferSize_ = 0;
    bool lastDir90_ = false;
};

}  // namespace lumo
