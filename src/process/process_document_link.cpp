/*
 * Answers each ProcessDocument query by reading a CKroDoc member or calling a CKroDoc method,
 * converting the type where the interface differs. No value is cached, so each call sees the
 * document as it is at that moment.
 */
#include "process/process_document_link.h"

#include "document/kro_doc.h"

namespace lumo {

void ProcessDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void ProcessDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

bool ProcessDocumentLink::IsStillMode() const {
    return m_doc.StillModeSelected();
}

bool ProcessDocumentLink::IsHighResolutionLive() const {
    // The high-resolution live flag is read through load(), as an atomic; the other members are
    // read plainly.
    return m_doc.m_highResLive.load() != 0;
}

bool ProcessDocumentLink::IsDir90() const {
    return m_doc.m_Dir90 != 0;
}

bool ProcessDocumentLink::IsFineMode() const {
    // Only a FineMode of exactly 1 counts as fine; any other value reads as false.
    return m_doc.m_FineMode == 1;
}

int ProcessDocumentLink::GetShootBufferSize() const {
    return m_doc.m_ShootBufferSize;
}

bool ProcessDocumentLink::IsRGBOption() const {
    return m_doc.m_RGBOption != 0;
}

RectL ProcessDocumentLink::GetTrimRect() const {
    return m_doc.TrimRect();
}

RectL ProcessDocumentLink::GetCropRect() const {
    return m_doc.CropRect();
}

int ProcessDocumentLink::GetResizeSaveSize() const {
    return static_cast<int>(m_doc.m_ResizeSaveSize);
}

void ProcessDocumentLink::SetImageSize(int width, int height) {
    m_doc.SetImageSize(width, height);
}

bool ProcessDocumentLink::IsShadingOption() const {
    return m_doc.m_ShadingOption != 0;
}

std::int16_t ProcessDocumentLink::GetShadingLevel() const {
    return static_cast<std::int16_t>(m_doc.m_ShadingLevel);
}

// The colour mode comes from the document's camera object, not from a document field.
int ProcessDocumentLink::GetCameraColorMode() {
    return static_cast<int>(m_doc.Camera().GetColorMode());
}

void ProcessDocumentLink::GetRGBSettings(std::int16_t& red, std::int16_t& green,
                                         std::int16_t& blue) const {
    red = m_doc.m_RGBRed;
    green = m_doc.m_RGBGreen;
    blue = m_doc.m_RGBBlue;
}

void ProcessDocumentLink::MeasureFocusValue() {
    // Forwards to the document's GetFocusValue; nothing comes back to the caller.
    m_doc.GetFocusValue();
}

LivePoint ProcessDocumentLink::GetFocusPosition() const {
    return {static_cast<int>(m_doc.m_FocusPosition_x), static_cast<int>(m_doc.m_FocusPosition_y)};
}

int ProcessDocumentLink::GetRotateReverseMode() const {
    return m_doc.m_RotateReverseMode;
}

void ProcessDocumentLink::SetCameraFocusRect(const LiveRect& rect) {
    // The fields are copied in the same left, top, right, bottom order, with no rotation or
    // offset.
    RectL r{rect.left, rect.top, rect.right, rect.bottom};
    m_doc.Camera().SetFocusRect(r);
}

std::int16_t ProcessDocumentLink::GetProfilePosition() const {
    return m_doc.m_ImageProfilePosition;
}

int ProcessDocumentLink::GetLiveWindowLeft() const {
    return static_cast<int>(m_doc.m_LiveWindowLeft);
}

}  // namespace lumo
