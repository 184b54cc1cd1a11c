#pragma once

#include <cstdint>

#include "flow/component.h"
#include "process/process_document.h"
#include "process/profile_curves.h"

namespace lumo {

// Line profile (component 102): draws the red, green and blue curves of the profile row over
// the live buffer, in place.
class CKroProfileProcess : public CKroItoIProcess {
public:
    static constexpr int kErrorCode = 220;

    void AttachProcessDocument(ProcessDocument* document) {
        m_pProcDoc = document;
        SetErrorReport(document);
    }

    int Execute(short source, short destination) override;
    // hint::kProfile: the profile row becomes the document's ImageProfilePosition.
    void OnUpdateHint(std::uint32_t hint) override;

    int ProfileRow() const { return m_profileRow; }

private:
    ProcessDocument* m_pProcDoc = nullptr;
    std::int16_t m_profileRow = 128;
    ProfileCurves m_curves;
};

}  // namespace lumo
