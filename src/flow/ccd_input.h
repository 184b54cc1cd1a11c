#pragma once

// The camera input (component 0): fills a buffer from the camera. Live frames and shots are
// written by the camera library straight into the buffer's bitmap once its geometry is checked
// (nothing is copied or allocated per live frame); a shot is then cropped to the resolution's
// crop rectangle. Besides Execute it offers the main frame priming, the frozen live frame, the two
// balance measurements, the power check and the external-trigger read.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/frame_sizes.h"
#include "base/rect_l.h"
#include "document/error_report.h"
#include "flow/component.h"
#include "flow/flow_control.h"

namespace lumo {

class CameraService;

// What the camera input reads and writes in the document; implemented over CKroDoc by the
// application's document link, by plain fakes in tests.
// Errors go through the component's Fail, which leaves them here.
class CameraInputDocument : public ErrorReport {
public:
    virtual ~CameraInputDocument() = default;
    virtual CameraService& Camera() = 0;
    virtual int GetLiveGrab() const = 0;
    virtual int GetHighResolutionLive() const = 0;
    virtual int GetDir90() const = 0;
    virtual RectL GetLiveRect() const = 0;
    virtual RectL GetCaptureRect() const = 0;
    // The resolution's crop rectangle on the shot (left, top, right, bottom).
    virtual RectL GetCropRect() const = 0;
    virtual RectL GetWhiteBalanceRect() const = 0;
    virtual int GetStillMode() const = 0;
    virtual int GetShootBufferSize() const = 0;
    virtual int GetShadingOption() const = 0;
    virtual int GetRGBOption() const = 0;
    virtual int GetAbort() const = 0;
    // The current image size (sets the size text).
    virtual void SetImageSize(int width, int height) = 0;
    // The exposure of a shot starts now (its time becomes the picture's time taken).
    virtual void MarkExposureStart() = 0;
    // Snapshot of the capture conditions of the picture just taken.
    virtual void RecordCaptureInfo() = 0;
    // A white balance was measured: it is kept for the next start.
    virtual void KeepMeasuredWhiteBalance() = 0;
};

class CKroCCDInput : public CKroImageInput, public BalanceMeasurer {
public:
    static constexpr int kErrorCode = 110;
    // Sub-codes set here; ShotErrorSubCode and PowerErrorSubCode map the camera's own errors.
    static constexpr int kNoPicture = 1;  // the buffer holds no picture
    static constexpr int kMisfired = 3;   // a frame of the wrong size, or the capture failed
    static constexpr int kNoFrozenFrame = 9;
    static constexpr int kCameraInUse = 6;  // another program owns the camera
    // Bytes of a live and a high-resolution live frame: 24-bit rows padded to 4 bytes.
    static constexpr std::size_t kLiveFrameLength = (3 * kLiveWidth + 3) / 4 * 4 * kLiveHeight;
    static constexpr std::size_t kFullScreenFrameLength =
        (3 * kQuickWidth + 3) / 4 * 4 * kQuickHeight;

    CKroCCDInput();
    ~CKroCCDInput() override;

    void AttachCameraDocument(CameraInputDocument* document) {
        m_pCamDoc = document;
        SetErrorReport(document);
    }

    int Execute(short buffer) override;
    int RecordImageInfo() override;
    void OnUpdateHint(std::uint32_t hint) override { (void)hint; }

    int PrimeCamera();
    int TakeFrozenFrame();
    unsigned long RunWhiteBalance() override;
    unsigned long RunBlackBalance() override;
    int CheckPower(int check);
    unsigned long PowerOff();
    int ReadExternalTrigger();

    // Pending error for a camera library error of a failed shot: 10 -> 7, 11..14 -> 15..18,
    // the camera owned by another program -> 6, anything else -> 3.
    static int ShotErrorSubCode(std::uint32_t cameraError);
    // Pending error of a failed power check: 10 -> 7, 11..14 -> 15..18, the camera owned by
    // another program -> 6, anything else none (0).
    static int PowerErrorSubCode(std::uint32_t cameraError);

protected:
    // The camera library's capture (CKroCtrl2::CaptureImage); a benchmark stands in a camera
    // that has its frame ready.
    virtual std::uint32_t CaptureFrame(void* target, int live, int fullScreen, std::size_t bytes);

private:
    int ExecuteLive(short buffer, Image& picture);
    int ExecuteShot(short buffer, Image& picture);
    // The capture rectangle handed to the library: transposed while rotated.
    RectL OrientedRect(RectL r) const;
    // Crops `picture` to the resolution's crop rectangle and reports its size.
    void CropToResolution(Image& picture);

    CameraInputDocument* m_pCamDoc = nullptr;
    // The picture the input handled last (what priming crops).
    Image m_held;
    // Throw-away block for the priming frame.
    std::unique_ptr<std::uint8_t[]> m_liveFrame;
};

}  // namespace lumo
