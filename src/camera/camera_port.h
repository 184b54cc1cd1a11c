/*
 * Adapts a CKroCtrl2 to the CameraService interface. It holds a reference and forwards every call
 * unchanged, return values and by-reference rectangles included. The port owns nothing, so the
 * camera object must outlive it. The camera is reached through a reference rather than through
 * inheritance, so CKroCtrl2 itself needs no virtual functions.
 */
#pragma once

#include "camera/camera_service.h"
#include "camera/kro_ctrl2.h"

namespace lumo {

// The service over the camera control object (which stays a plain value without a vtable: the
// driver sees its record).
class CameraPort final : public CameraService {
public:
    // Binds to the caller's object without copying it, so changes made elsewhere through that
    // object show through the port.
    explicit CameraPort(CKroCtrl2& camera) : m_camera(camera) {}

    std::uint32_t CaptureImage(void* buffer, int live, int fullScreen,
                               std::size_t bufferBytes = 0) override {
        // bufferBytes of 0 is passed on as is; the camera then skips its buffer size check.
        return m_camera.CaptureImage(buffer, live, fullScreen, bufferBytes);
    }
    std::uint32_t SetCaptureRect(RectL& r) override { return m_camera.SetCaptureRect(r); }
    RectL& GetCaptureRect() override { return m_camera.GetCaptureRect(); }
    std::uint32_t SetLiveMode(int on) override { return m_camera.SetLiveMode(on); }
    int GetLiveMode() const override { return m_camera.GetLiveMode(); }
    std::uint32_t SetFocusRect(RectL& r) override { return m_camera.SetFocusRect(r); }
    std::uint32_t GetColorMode() const override { return m_camera.GetColorMode(); }
    std::uint32_t SetCameraPower(int on, int option) override {
        return m_camera.SetCameraPower(on, option);
    }
    int GetCameraPower() const override { return m_camera.GetCameraPower(); }
    std::uint32_t GetLastError() const override { return m_camera.GetLastError(); }
    int GetExternalTrigger() override { return m_camera.GetExternalTrigger(); }
    void ResetProgressStatus() override { m_camera.ResetProgressStatus(); }
    std::uint32_t MeasureWhiteBalance(RectL& r) override { return m_camera.MeasureWhiteBalance(r); }
    std::uint32_t MeasureBlackBalance() override { return m_camera.MeasureBlackBalance(); }
    int GetBlackBalanceProgressStatus() override {
        return m_camera.GetBlackBalanceProgressStatus();
    }

private:
    CKroCtrl2& m_camera;
};

}  // namespace lumo
