/*
 * The focus-value component. Each pass asks the process document to measure the focus value; a
 * kFocus hint rebuilds the focus rectangle from the document's focus position and orientation and
 * hands it back to the document.
 */
#include "process/focus_process.h"

#include "flow/hints.h"
#include "process/focus_rect.h"
#include "process/process_document.h"

namespace lumo {

int CKroFocusProcess::Execute(short source, short destination) {
    (void)source;
    (void)destination;
    if (m_pProcDoc != nullptr) {
        m_pProcDoc->MeasureFocusValue();
    }
    return 1;
}

void CKroFocusProcess::OnUpdateHint(std::uint32_t hint) {
    // Every other hint is ignored.
    if (hint != hint::kFocus || m_pProcDoc == nullptr) {
        return;
    }
    m_pProcDoc->SetCameraFocusRect(FocusRectangle(
        m_pProcDoc->GetFocusPosition(), m_pProcDoc->GetRotateReverseMode(), m_pProcDoc->IsDir90()));
}

}  // namespace lumo
