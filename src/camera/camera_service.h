#pragma once

// What the picture route, the processes and the windows may do with the camera: capture, the
// capture rectangle, live mode, power, the balance measurements and the trigger input. Settings
// reach the camera only through the document's setting operations, which keep the whole camera
// object; everything else sees this service. CameraPort serves it from a CKroCtrl2; tests may
// stand in a fake.

#include <cstddef>
#include <cstdint>

#include "base/rect_l.h"

namespace lumo {

class CameraService {
public:
    virtual ~CameraService() = default;

    // --- Capture ------------------------------------------------------------------------------
    virtual std::uint32_t CaptureImage(void* buffer, int live, int fullScreen,
                                       std::size_t bufferBytes = 0) = 0;
    virtual std::uint32_t SetCaptureRect(RectL& r) = 0;
    virtual RectL& GetCaptureRect() = 0;
    virtual std::uint32_t SetLiveMode(int on) = 0;
    virtual int GetLiveMode() const = 0;
    virtual std::uint32_t SetFocusRect(RectL& r) = 0;
    virtual std::uint32_t GetColorMode() const = 0;

    // --- Power and errors ---------------------------------------------------------------------
    virtual std::uint32_t SetCameraPower(int on, int option) = 0;
    virtual int GetCameraPower() const = 0;
    virtual std::uint32_t GetLastError() const = 0;
    virtual int GetExternalTrigger() = 0;

    // --- Balance measurement and progress -----------------------------------------------------
    virtual void ResetProgressStatus() = 0;
    virtual std::uint32_t MeasureWhiteBalance(RectL& r) = 0;
    virtual std::uint32_t MeasureBlackBalance() = 0;
    virtual int GetBlackBalanceProgressStatus() = 0;
};

}  // namespace lumo
