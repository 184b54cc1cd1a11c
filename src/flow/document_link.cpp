/*
 * Adapts the one CKroDoc to the flow controller's and the camera input's interfaces. Each method
 * reads or writes one document member or forwards one call, converting the document's unsigned
 * 32-bit fields to int and back. Atomic members go through load and store, and plain members are
 * read directly. No state is kept here beyond the document reference.
 */
#include "flow/document_link.h"

#include "camera/camera_service.h"
#include "document/kro_doc.h"

namespace lumo {

namespace {

// A plain static_cast: a value above INT_MAX wraps to a negative int (modular since C++20) rather
// than being clamped.
int AsInt(std::uint32_t value) {
    return static_cast<int>(value);
}

}  // namespace

// Gathers the route flags in one call; each atomic field is loaded once, but the set as a whole is
// not read atomically, so a concurrent change can show up in some fields only.
RouteSettings DocumentLink::GetRouteSettings() const {
    RouteSettings s;
    s.autoSave = AsInt(m_doc.m_AutoSave);
    s.liveWindowLeft = AsInt(m_doc.m_LiveWindowLeft);
    s.focusTargetState = AsInt(m_doc.m_FocusTargetState);
    s.resizeSave = AsInt(m_doc.m_ResizeSave);
    s.imageProfileState = AsInt(m_doc.m_ImageProfileState);
    s.rgbOption = AsInt(m_doc.m_RGBOption);
    s.rgbLive = AsInt(m_doc.m_RGBLive);
    s.shadingOption = AsInt(m_doc.m_ShadingOption);
    s.shadingLive = AsInt(m_doc.m_ShadingLive);
    s.whiteAreaSelecting = AsInt(m_doc.m_whiteAreaSelecting.load());
    s.blackAreaSelecting = AsInt(m_doc.m_blackAreaSelecting.load());
    s.liveAtBaseZoom = AsInt(m_doc.m_liveAtBaseZoom.load());
    s.highResolutionLive = AsInt(m_doc.m_highResLive.load());
    return s;
}

int DocumentLink::GetLiveWindowLeft() const {
    return AsInt(m_doc.m_LiveWindowLeft);
}

bool DocumentLink::IsDir90() const {
    return m_doc.m_Dir90 != 0;
}

void DocumentLink::GetLiveSize(int& width, int& height) const {
    // The live frame the camera delivers: quick geometry while live is shown full screen.
    const bool fullScreen = m_doc.m_highResLive.load() != 0;
    // Any nonzero high-resolution flag counts as on, giving kQuickWidth by kQuickHeight; zero
    // gives kLiveWidth by kLiveHeight.
    width = fullScreen ? kQuickWidth : kLiveWidth;
    height = fullScreen ? kQuickHeight : kLiveHeight;
}

void DocumentLink::GetShotSize(int& width, int& height) const {
    width = m_doc.CaptureWidth();
    height = m_doc.CaptureHeight();
}

bool DocumentLink::IsTimeLapseRunning() const {
    return m_doc.m_timeLapseRunning.load() != 0;
}

int DocumentLink::GetFullSizeFlag() const {
    return AsInt(m_doc.m_fullSize.load());
}

void DocumentLink::SetFullSizeFlag(int flag) {
    // A negative flag is stored as its 32-bit two's-complement pattern, so -1 reads back as -1
    // through GetFullSizeFlag.
    m_doc.m_fullSize.store(static_cast<std::uint32_t>(flag));
}

int DocumentLink::GetImageState() const {
    return static_cast<int>(m_doc.GetImageState());
}

void DocumentLink::SetImageState(int state) {
    m_doc.SetImageState(state);
}

void DocumentLink::SetLiveGrab(int grab) {
    m_doc.m_liveGrab.store(static_cast<std::uint32_t>(grab));
}

void DocumentLink::SetLastResult(int result) {
    m_doc.m_lastResult.store(static_cast<std::uint32_t>(result));
}

void DocumentLink::Abort(int flag) {
    m_doc.Abort(flag);
}

void DocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void DocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

int DocumentLink::GetProgressPercent(int kind, int secondary) const {
    // Black balance progress (kind 2 with secondary 1) comes from the camera service; every other
    // pair, including kind 2 with any other secondary, takes the document's progress for that
    // kind.
    if (kind == 2 && secondary == 1) {
        return m_doc.Camera().GetBlackBalanceProgressStatus();
    }
    return m_doc.GetProgress(kind);
}

void DocumentLink::ClearWhiteBalanceRect() {
    m_doc.ClearWhiteBalanceRect();
}

void DocumentLink::KeepMeasuredWhiteBalance() {
    m_doc.KeepMeasuredWhiteBalance();
}

CameraService& DocumentLink::Camera() {
    return m_doc.Camera();
}

int DocumentLink::GetLiveGrab() const {
    return AsInt(m_doc.m_liveGrab.load());
}

int DocumentLink::GetHighResolutionLive() const {
    return AsInt(m_doc.m_highResLive.load());
}

int DocumentLink::GetDir90() const {
    return AsInt(m_doc.m_Dir90);
}

RectL DocumentLink::GetLiveRect() const {
    return m_doc.LiveRect();
}

RectL DocumentLink::GetCaptureRect() const {
    return m_doc.CaptureRect();
}

RectL DocumentLink::GetCropRect() const {
    return m_doc.CropRect();
}

RectL DocumentLink::GetWhiteBalanceRect() const {
    return m_doc.WhiteBalanceRect();
}

int DocumentLink::GetStillMode() const {
    return m_doc.StillModeSelected() ? 1 : 0;
}

int DocumentLink::GetShootBufferSize() const {
    return m_doc.m_ShootBufferSize;
}

int DocumentLink::GetShadingOption() const {
    return AsInt(m_doc.m_ShadingOption);
}

int DocumentLink::GetRGBOption() const {
    return AsInt(m_doc.m_RGBOption);
}

int DocumentLink::GetAbort() const {
    return AsInt(m_doc.m_abort.load());
}

void DocumentLink::SetImageSize(int width, int height) {
    m_doc.SetImageSize(width, height);
}

void DocumentLink::MarkExposureStart() {
    m_doc.MarkExposureStart();
}

// The camera input's name for the document's capture-info snapshot of the picture just taken.
void DocumentLink::RecordCaptureInfo() {
    m_doc.SnapshotCaptureInfo();
}

}  // namespace lumo
