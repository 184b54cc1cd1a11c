/*
 * Implements DisplayDocument by forwarding each call to the one CKroDoc the link was built over.
 * Errors, pointer results and orientation go straight to document setters or members, and the
 * caution and route-rebuild requests go through the document's host when it has one.
 * ReadDisplaySettings and ScaleBarInputs gather several document fields into one value per call.
 * RecordShownStill both writes the shown size and reads back the still's scale and capture info.
 */
#include "output/display_document_link.h"

#include <algorithm>

#include "document/kro_doc.h"
#include "flow/hints.h"

namespace lumo {

namespace {

// True for both captured states, saved or not; ScaleBarInputs uses it to tell a captured still
// from any other image state.
bool isCapturedState(ImageState s) {
    return s == ImageState::Captured || s == ImageState::CapturedSaved;
}

}  // namespace

void DisplayDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void DisplayDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

DisplaySettings DisplayDocumentLink::ReadDisplaySettings() const {
    DisplaySettings s;
    s.measuringTool = m_doc.MeasuringTool();
    s.zoomTool = m_doc.ZoomTool();
    s.rotateMode = m_doc.m_RotateReverseMode;
    s.dir90 = m_doc.m_Dir90 != 0;
    s.aeVisible = m_doc.m_AeAreaDisplayState == 1;
    const RectL ae = m_doc.AeRect();
    s.aeRect = {ae.left, ae.top, ae.right, ae.bottom};
    s.focusVisible = m_doc.m_FocusTargetState == 1;
    s.focusDocking = m_doc.m_FocusTargetDocking != 0;
    s.focusPosition = {m_doc.m_FocusPosition_x, m_doc.m_FocusPosition_y};
    // The stored centre is read back as the signed value it was set from.
    s.shootPoint = {static_cast<std::int32_t>(m_doc.m_ShootTargetPoint_x),
                    static_cast<std::int32_t>(m_doc.m_ShootTargetPoint_y)};
    // Clamped to at least 1 so a zero or negative factor cannot divide by zero; with factor 2 a
    // 2000x1500 capture reads as a 1000x750 shoot area.
    const int factor = std::max(m_doc.ResolutionFactor(), 1);
    s.shootWidth = m_doc.CaptureWidth() / factor;
    s.shootHeight = m_doc.CaptureHeight() / factor;
    s.profileRow = m_doc.m_ImageProfilePosition;
    s.imageState = static_cast<int>(m_doc.GetImageState());
    return s;
}

ShownStill DisplayDocumentLink::RecordShownStill(int width, int height) {
    // The size goes to the document first; the returned scale comes from the still mode and
    // resize-save settings, not from width or height.
    m_doc.SetImageSize(width, height);
    return {stillScaleFactor(m_doc.StillModeSelected(), m_doc.m_ResizeSave != 0,
                             static_cast<int>(m_doc.m_ResizeSaveSize)),
            m_doc.GetCaptureInfo()};
}

ScaleBarPlacement::Build DisplayDocumentLink::ScaleBarInputs() const {
    ScaleBarPlacement::Build b;
    b.resizeSave = m_doc.m_ResizeSave == 1;
    b.capturedStill = isCapturedState(m_doc.GetImageState());
    b.fineMode = static_cast<int>(m_doc.m_FineMode);
    b.shootBufferSize = m_doc.m_ShootBufferSize;
    b.dir90 = m_doc.m_Dir90 != 0;
    return b;
}

int DisplayDocumentLink::ShootExposureMode() const {
    return m_doc.m_ShootExposureMode;
}

void DisplayDocumentLink::SetTrimCenter(std::int32_t x, std::int32_t y) {
    m_doc.SetTrimCenter(x, y);
}

void DisplayDocumentLink::SetFocusMarkPosition(std::int32_t x, std::int32_t y) {
    m_doc.SetFocusMarkPosition(x, y);
}

void DisplayDocumentLink::SetAeRect(const RectL& rect) {
    m_doc.SetAeRect(rect);
}

void DisplayDocumentLink::SetProfileRow(std::int16_t row) {
    m_doc.SetProfileRow(row);
}

void DisplayDocumentLink::ClearBalanceRect(bool black) {
    // The flag picks which of the document's two balance rectangles is cleared: true the black
    // one, false the white one.
    black ? m_doc.ClearBlackBalanceRect() : m_doc.ClearWhiteBalanceRect();
}

void DisplayDocumentLink::SetBalanceRect(bool black, const RectL& rect) {
    black ? m_doc.SetBlackBalanceRect(rect) : m_doc.SetWhiteBalanceRect(rect);
}

void DisplayDocumentLink::SetLiveAtBaseZoom(bool atBase) {
    // Stored as 1 or 0 in the document's atomic flag.
    m_doc.m_liveAtBaseZoom.store(atBase ? 1 : 0);
}

void DisplayDocumentLink::ShowCaution(const char* caption, const char* text) {
    // Without a host the caution is dropped; note that ShowMessage takes the text first and the
    // caption second.
    if (m_doc.Host()) {
        m_doc.Host()->ShowMessage(text, caption, MessageIcon::Error);
    }
}

void DisplayDocumentLink::RequestRouteRebuild() {
    if (m_doc.Host()) {
        // Dropped without a host; the routes hint goes to the host's Refresh with false as its
        // second argument.
        m_doc.Host()->Refresh(hint::kRoutes, false);
    }
}

}  // namespace lumo
