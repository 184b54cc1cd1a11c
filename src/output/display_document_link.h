/*
 * Declares DisplayDocumentLink, the DisplayDocument that holds a reference to one CKroDoc and
 * forwards every interface call to it.
 */
#pragma once

#include "output/display_document.h"

namespace lumo {

class CKroDoc;

// The display outputs' view of the one document.
class DisplayDocumentLink final : public DisplayDocument {
public:
    // Only a reference is kept, so the document must outlive the link and every display output
    // attached to it.
    explicit DisplayDocumentLink(CKroDoc& document) : m_doc(document) {}

    void SetPendingError(int code, int subCode) override;
    void ClearPendingError() override;
    DisplaySettings ReadDisplaySettings() const override;
    ShownStill RecordShownStill(int width, int height) override;
    ScaleBarPlacement::Build ScaleBarInputs() const override;
    int ShootExposureMode() const override;
    void SetTrimCenter(std::int32_t x, std::int32_t y) override;
    void SetFocusMarkPosition(std::int32_t x, std::int32_t y) override;
    void SetAeRect(const RectL& rect) override;
    void SetProfileRow(std::int16_t row) override;
    void ClearBalanceRect(bool black) override;
    void SetBalanceRect(bool black, const RectL& rect) override;
    void SetLiveAtBaseZoom(bool atBase) override;
    void ShowCaution(const char* caption, const char* text) override;
    void RequestRouteRebuild() override;

private:
    CKroDoc& m_doc;
};

}  // namespace lumo
