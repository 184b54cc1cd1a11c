/*
 * Declares the adapter that gives processing components the ProcessDocument interface over a
 * CKroDoc held by reference. Each override forwards to the document.
 */
#pragma once

#include "process/process_document.h"

namespace lumo {

// A forward declaration suffices because only a reference is stored, which keeps kro_doc.h out of
// every file that includes this one.
class CKroDoc;

// The processing components' view of the one document.
class ProcessDocumentLink : public ProcessDocument {
public:
    // The document must outlive the link; it is neither copied nor owned.
    explicit ProcessDocumentLink(CKroDoc& document) : m_doc(document) {}

    // These two override the error methods of ErrorReport, the base of ProcessDocument.
    void SetPendingError(int code, int subCode) override;
    void ClearPendingError() override;
    bool IsStillMode() const override;
    bool IsHighResolutionLive() const override;
    bool IsDir90() const override;
    bool IsFineMode() const override;
    int GetShootBufferSize() const override;
    bool IsRGBOption() const override;
    RectL GetTrimRect() const override;
    RectL GetCropRect() const override;
    void SetImageSize(int width, int height) override;
    int GetResizeSaveSize() const override;
    bool IsShadingOption() const override;
    std::int16_t GetShadingLevel() const override;
    int GetCameraColorMode() override;
    void GetRGBSettings(std::int16_t& red, std::int16_t& green, std::int16_t& blue) const override;
    void MeasureFocusValue() override;
    LivePoint GetFocusPosition() const override;
    int GetRotateReverseMode() const override;
    void SetCameraFocusRect(const LiveRect& rect) override;
    std::int16_t GetProfilePosition() const override;
    int GetLiveWindowLeft() const override;

private:
    CKroDoc& m_doc;
};

}  // namespace lumo
