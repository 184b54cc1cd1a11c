#pragma once

// What the processing components read and write in the document: implemented over CKroDoc
// by ProcessDocumentLink, by plain fakes in tests.

#include <cstdint>

#include "base/rect_l.h"
#include "document/error_report.h"
#include "process/focus_rect.h"

namespace lumo {

// Sub-code of a process's error when its buffer holds no 24-bit picture.
inline constexpr int kNoBitmapSubCode = 3;

// Errors go through the component's Fail, which leaves them here.
class ProcessDocument : public ErrorReport {
public:
    virtual ~ProcessDocument() = default;

    // The camera is prepared for a shot (else for live view).
    virtual bool IsStillMode() const = 0;
    virtual bool IsHighResolutionLive() const = 0;
    virtual bool IsDir90() const = 0;
    virtual bool IsFineMode() const = 0;
    virtual int GetShootBufferSize() const = 0;
    virtual bool IsRGBOption() const = 0;
    // The shot's rectangle on the sensor (left, top, right, bottom), unrotated.
    virtual RectL GetTrimRect() const = 0;
    // The resolution's crop rectangle on the shot (left, top, right, bottom), unrotated.
    virtual RectL GetCropRect() const = 0;
    // The current picture's size (sets the size text).
    virtual void SetImageSize(int width, int height) = 0;

    // ResizeSaveSize: the reduction of a shot saved smaller (0 to 75 %, 1 to 50 %, 2 to 25 %).
    virtual int GetResizeSaveSize() const = 0;

    virtual bool IsShadingOption() const = 0;
    virtual std::int16_t GetShadingLevel() const = 0;
    // The camera library's colour mode.
    virtual int GetCameraColorMode() = 0;

    virtual void GetRGBSettings(std::int16_t& red, std::int16_t& green,
                                std::int16_t& blue) const = 0;

    // Puts the camera library into analyse mode 1 when it is not, and stores its focus value
    // as the document's.
    virtual void MeasureFocusValue() = 0;
    virtual LivePoint GetFocusPosition() const = 0;
    virtual int GetRotateReverseMode() const = 0;
    virtual void SetCameraFocusRect(const LiveRect& rect) = 0;
    virtual std::int16_t GetProfilePosition() const = 0;
    virtual int GetLiveWindowLeft() const = 0;
};

}  // namespace lumo
