#pragma once

#include <optional>

namespace lumo {

// A measuring line as the still display reports it.
struct MeasuredLine {
    double length = 0;  // the still's pixels
    bool finePicture = true;
};

// What the scale dialog asks of the main window and its still display.
class ScaleDialogHost {
public:
    virtual ~ScaleDialogHost() = default;
    // The document holds a captured picture (Captured or CapturedSaved).
    virtual bool hasCapturedPicture() const = 0;
    // The still display starts a measurement: any earlier measuring line goes.
    virtual void startMeasuring() = 0;
    // Ends it and removes the line; empty when none was drawn.
    virtual std::optional<MeasuredLine> finishMeasuring() = 0;
    // The calibrations or the switches changed: the bars are built again.
    virtual void redrawScaleBars() = 0;
};

}  // namespace lumo
