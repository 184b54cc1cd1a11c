#include "flow/ccd_input.h"

#include <algorithm>
#include <new>
#include <utility>

#include "camera/camera_service.h"
#include "camera/kro_ctrl2.h"
#include "flow/buffer_control.h"

namespace lumo {

namespace {

// Normalised rectangle with x and y exchanged.
RectL Transposed(const RectL& r) {
    RectL t{r.top, r.left, r.bottom, r.right};
    if (t.left > t.right) {
        std::swap(t.left, t.right);
    }
    if (t.top > t.bottom) {
        std::swap(t.top, t.bottom);
    }
    return t;
}

bool HasGeometry(const Image& picture, int width, int height) {
    return !picture.isNull() && picture.format() == PixelFormat::BGR24 &&
           picture.width() == width && picture.height() == height;
}

}  // namespace

CKroCCDInput::CKroCCDInput() : m_liveFrame(new (std::nothrow) std::uint8_t[2 * kLiveFrameLength]) {}

CKroCCDInput::~CKroCCDInput() = default;

int CKroCCDInput::PowerErrorSubCode(std::uint32_t cameraError) {
    if (cameraError == kErrorPowerCheck10) {
        return 7;
    }
    if (cameraError > kErrorPowerCheck10 && cameraError <= kErrorPowerOther) {
        return static_cast<int>(cameraError) + 4;  // 15..18
    }
    if (cameraError == kErrorCameraInUse) {
        return kCameraInUse;
    }
    return 0;
}

int CKroCCDInput::ShotErrorSubCode(std::uint32_t cameraError) {
    const int power = PowerErrorSubCode(cameraError);
    return power != 0 ? power : kMisfired;
}

RectL CKroCCDInput::OrientedRect(RectL r) const {
    return m_pCamDoc->GetDir90() == 1 ? Transposed(r) : r;
}

std::uint32_t CKroCCDInput::CaptureFrame(void* target, int live, int fullScreen,
                                         std::size_t bytes) {
    return m_pCamDoc->Camera().CaptureImage(target, live, fullScreen, bytes);
}

int CKroCCDInput::RecordImageInfo() {
    if (m_pCamDoc != nullptr) {
        m_pCamDoc->RecordCaptureInfo();
    }
    return 1;
}

int CKroCCDInput::Execute(short buffer) {
    Image picture = TakeBuffer(buffer);
    if (m_pCamDoc == nullptr) {
        return 0;
    }
    if (picture.isNull()) {
        // No bitmap to work on: the slot keeps what it held.
        Fail(kErrorCode, kNoPicture);
        return 0;
    }
    const int answer =
        m_pCamDoc->GetLiveGrab() == 1 ? ExecuteLive(buffer, picture) : ExecuteShot(buffer, picture);
    m_held = picture;
    GiveBackBuffer(buffer, picture);
    return answer;
}

int CKroCCDInput::ExecuteLive(short buffer, Image& picture) {
    (void)buffer;
    CameraService& camera = m_pCamDoc->Camera();
    RectL rect = OrientedRect(m_pCamDoc->GetLiveRect());
    camera.SetCaptureRect(rect);

    // The frame has the bitmap's own layout (24-bit rows padded to 4 bytes, bottom row first)
    // when the sizes agree, so the camera writes it straight into the bitmap: no copy, and a
    // bitmap of another geometry (made before a rotation change, or at the other live size)
    // is refused instead of being overrun.
    const bool fullScreen = m_pCamDoc->GetHighResolutionLive() != 0;
    int width = fullScreen ? kQuickWidth : kLiveWidth;
    int height = fullScreen ? kQuickHeight : kLiveHeight;
    if (m_pCamDoc->GetDir90() == 1) {
        std::swap(width, height);
    }
    if (!HasGeometry(picture, width, height)) {
        Fail(kErrorCode, kMisfired);
        return 0;
    }
    // A failed live frame is dropped silently; the next pass tries again.
    if (CaptureFrame(picture.bits(), 1, fullScreen ? 1 : 0, picture.byteSize()) == 0) {
        return 0;
    }
    return m_pCamDoc->GetAbort() == 1 ? 0 : 1;
}

int CKroCCDInput::ExecuteShot(short buffer, Image& picture) {
    (void)buffer;
    CameraService& camera = m_pCamDoc->Camera();
    RectL rect = OrientedRect(m_pCamDoc->GetCaptureRect());
    camera.SetCaptureRect(rect);

    // The library writes packed rows of the (clamped) capture rectangle; they match the
    // bitmap's rows only when the sizes agree and no row padding is needed.
    const RectL& shot = camera.GetCaptureRect();
    const int width = shot.right - shot.left;
    const int height = shot.bottom - shot.top;
    if (!HasGeometry(picture, width, height) || picture.stride() != 3 * width) {
        Fail(kErrorCode, kMisfired);
        return 0;
    }
    m_pCamDoc->MarkExposureStart();
    if (CaptureFrame(picture.bits(), 0, 0, picture.byteSize()) == 0) {
        const std::uint32_t error = camera.GetLastError();
        if (m_pCamDoc->GetAbort() != 1 && error != kErrorAborted) {
            Fail(kErrorCode, ShotErrorSubCode(error));
        }
        return 0;
    }
    RecordImageInfo();
    if (m_pCamDoc->GetAbort() == 1) {
        return 0;
    }
    const bool processCrops =
        m_pCamDoc->GetShootBufferSize() == 4 &&
        (m_pCamDoc->GetShadingOption() == 1 || m_pCamDoc->GetRGBOption() == 1);
    if (m_pCamDoc->GetStillMode() == 1 && !processCrops) {
        CropToResolution(picture);
    }
    return 1;
}

void CKroCCDInput::CropToResolution(Image& picture) {
    if (picture.isNull()) {
        return;
    }
    const RectL crop = OrientedRect(m_pCamDoc->GetCropRect());
    Image cropped =
        picture.crop(crop.left, crop.top, crop.right - crop.left, crop.bottom - crop.top);
    if (!cropped.isNull()) {
        picture = std::move(cropped);
    }
    m_pCamDoc->SetImageSize(picture.width(), picture.height());
}

int CKroCCDInput::PrimeCamera() {
    if (m_pCamDoc == nullptr) {
        return 0;
    }
    CameraService& camera = m_pCamDoc->Camera();
    const int liveMode = camera.GetLiveMode();
    if (liveMode == 0) {
        return 1;
    }
    RectL rect = OrientedRect(m_pCamDoc->GetCaptureRect());
    camera.SetCaptureRect(rect);
    // A live-mode capture delivers one live frame: the preallocated live frame buffer serves
    // as the throw-away block, bounded by its size.
    if (m_liveFrame == nullptr ||
        CaptureFrame(m_liveFrame.get(), liveMode, 0, 2 * kLiveFrameLength) == 0) {
        Fail(kErrorCode, kMisfired);
        return 0;
    }
    if (m_pCamDoc->GetStillMode() == 1) {
        CropToResolution(m_held);
    }
    return 1;
}

int CKroCCDInput::TakeFrozenFrame() {
    CKroBufferControl* table = GetBufferControl();
    if (m_pCamDoc == nullptr || table == nullptr) {
        return 0;
    }
    Image frozen = table->GetFrozenFrame();
    int width = kLiveWidth;
    int height = kLiveHeight;
    if (m_pCamDoc->GetDir90() == 1) {
        std::swap(width, height);
    }
    if (!HasGeometry(frozen, width, height)) {
        Fail(kErrorCode, kMisfired);
        return 0;
    }
    // A live frame has the bitmap's own padded layout: it is taken straight into it.
    if (CaptureFrame(frozen.bits(), 1, 0, frozen.byteSize()) == 0) {
        Fail(kErrorCode, kNoFrozenFrame);
        return 0;
    }
    table->SetFrozenFrame(frozen);
    return m_pCamDoc->GetAbort() == 1 ? 0 : 1;
}

unsigned long CKroCCDInput::RunWhiteBalance() {
    if (m_pCamDoc == nullptr) {
        return 0;
    }
    RectL rect = m_pCamDoc->GetWhiteBalanceRect();
    const unsigned long measured = m_pCamDoc->Camera().MeasureWhiteBalance(rect);
    if (measured != 0) {
        m_pCamDoc->KeepMeasuredWhiteBalance();
    }
    return measured;
}

unsigned long CKroCCDInput::RunBlackBalance() {
    if (m_pCamDoc == nullptr) {
        return 0;
    }
    CameraService& camera = m_pCamDoc->Camera();
    camera.ResetProgressStatus();
    return camera.MeasureBlackBalance();
}

int CKroCCDInput::CheckPower(int check) {
    if (check == 0 || m_pCamDoc == nullptr) {
        return 0;
    }
    CameraService& camera = m_pCamDoc->Camera();
    if (camera.SetCameraPower(camera.GetCameraPower(), 0) != 0) {
        return 0;
    }
    const std::uint32_t error = camera.GetLastError();
    const int subCode = PowerErrorSubCode(error);
    if (subCode != 0) {
        Fail(kErrorCode, subCode);
    }
    return error == kErrorPowerCheck10 ? 2 : 1;
}

unsigned long CKroCCDInput::PowerOff() {
    return m_pCamDoc != nullptr ? m_pCamDoc->Camera().SetCameraPower(0, 0) : 0;
}

int CKroCCDInput::ReadExternalTrigger() {
    return m_pCamDoc != nullptr ? m_pCamDoc->Camera().GetExternalTrigger() : 0;
}

}  // namespace lumo
