/*
 * Draws the profile curves on the buffer and passes it on. On failure the buffer still goes to the
 * destination, and then error (220, 3) is recorded.
 */
#include "process/profile_process.h"

#include "flow/hints.h"
#include "process/process_document.h"

namespace lumo {

void CKroProfileProcess::OnUpdateHint(std::uint32_t hint) {
    // Without a document the hint is ignored, and the row keeps its last value, 128 at first.
    if (hint == hint::kProfile && m_pProcDoc != nullptr) {
        m_profileRow = m_pProcDoc->GetProfilePosition();
    }
}

int CKroProfileProcess::Execute(short source, short destination) {
    if (m_pProcDoc != nullptr) {
        ClearFailure();
    }
    Image picture = TakeBuffer(source);
    // Thin lines on the main display, wider ones on the smaller sub display.
    const int penWidth = m_pProcDoc != nullptr && m_pProcDoc->GetLiveWindowLeft() == 1 ? 1 : 2;
    if (!m_curves.draw(picture, m_profileRow, penWidth)) {
        GiveBackBuffer(destination, picture);
        if (m_pProcDoc != nullptr) {
            Fail(kErrorCode, kNoBitmapSubCode);
        }
        return 0;
    }
    GiveBackBuffer(destination, picture);
    return 1;
}

}  // namespace lumo
