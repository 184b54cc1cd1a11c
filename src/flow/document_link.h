/*
 * Declares one object that serves as both the flow controller's FlowDocument and the camera
 * input's CameraInputDocument over a single CKroDoc, so both read the same settings and leave
 * their errors in the same place.
 */
#pragma once

// The flow controller's and the camera input's view of the one document.

#include "flow/ccd_input.h"
#include "flow/flow_document.h"

namespace lumo {

class CKroDoc;

class DocumentLink : public FlowDocument, public CameraInputDocument {
public:
    // Holds a reference, not a copy: the document must outlive the link, and the reference member
    // makes the link non-assignable.
    explicit DocumentLink(CKroDoc& document) : m_doc(document) {}

    // Flow controller.
    RouteSettings GetRouteSettings() const override;
    int GetLiveWindowLeft() const override;
    bool IsDir90() const override;
    void GetLiveSize(int& width, int& height) const override;
    void GetShotSize(int& width, int& height) const override;
    bool IsTimeLapseRunning() const override;
    int GetFullSizeFlag() const override;
    void SetFullSizeFlag(int flag) override;
    int GetImageState() const override;
    void SetImageState(int state) override;
    void SetLiveGrab(int grab) override;
    void SetLastResult(int result) override;
    void Abort(int flag) override;
    // One override serves every base that declares this signature, including the ErrorReport
    // behind the camera input's Fail.
    void SetPendingError(int code, int subCode) override;
    void ClearPendingError() override;
    int GetProgressPercent(int kind, int secondary) const override;
    void ClearWhiteBalanceRect() override;
    // Also overrides the camera input's KeepMeasuredWhiteBalance, so a balance measured there is
    // kept through the same document call.
    void KeepMeasuredWhiteBalance() override;

    // Camera input.
    CameraService& Camera() override;
    int GetLiveGrab() const override;
    int GetHighResolutionLive() const override;
    int GetDir90() const override;
    RectL GetLiveRect() const override;
    RectL GetCaptureRect() const override;
    RectL GetCropRect() const override;
    RectL GetWhiteBalanceRect() const override;
    int GetStillMode() const override;
    int GetShootBufferSize() const override;
    int GetShadingOption() const override;
    int GetRGBOption() const override;
    int GetAbort() const override;
    void SetImageSize(int width, int height) override;
    void MarkExposureStart() override;
    void RecordCaptureInfo() override;

private:
    CKroDoc& m_doc;
};

}  // namespace lumo
