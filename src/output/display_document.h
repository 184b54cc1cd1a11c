#pragma once

// What the display outputs read and write in the document: implemented over CKroDoc by
// DisplayDocumentLink, by plain fakes in tests.

#include <cstdint>

#include "base/rect_l.h"
#include "document/error_report.h"
#include "document/picture_state.h"
#include "output/display_view.h"
#include "output/scale_bar_placement.h"

namespace lumo {

// What a still picture just shown is, for its scale bar and pixel readout.
struct ShownStill {
    double scale = 1.0;  // Fine pixels per picture pixel
    CaptureInfo capture;
};

// Errors go through the component's Fail, which leaves them here.
class DisplayDocument : public ErrorReport {
public:
    virtual ~DisplayDocument() = default;

    // The settings the panes draw with (all but the layout, which the display knows).
    virtual DisplaySettings ReadDisplaySettings() const = 0;
    // A still picture of this size is shown: the document takes its size and answers what
    // the picture is.
    virtual ShownStill RecordShownStill(int width, int height) = 0;
    // The document's part of a scale-bar placement, and the exposure mode its size follows.
    virtual ScaleBarPlacement::Build ScaleBarInputs() const = 0;
    virtual int ShootExposureMode() const = 0;

    // Results of pointer actions on the live display, camera orientation.
    virtual void SetTrimCenter(std::int32_t x, std::int32_t y) = 0;
    virtual void SetFocusMarkPosition(std::int32_t x, std::int32_t y) = 0;
    virtual void SetAeRect(const RectL& rect) = 0;
    virtual void SetProfileRow(std::int16_t row) = 0;
    virtual void ClearBalanceRect(bool black) = 0;
    virtual void SetBalanceRect(bool black, const RectL& rect) = 0;
    virtual void SetLiveAtBaseZoom(bool atBase) = 0;

    // The user's side: a caution box, and a rebuild of the routes.
    virtual void ShowCaution(const char* caption, const char* text) = 0;
    virtual void RequestRouteRebuild() = 0;
};

}  // namespace lumo
