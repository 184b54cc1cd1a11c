/*
 * Implements the base component's buffer-table and error helpers; each quietly answers a null
 * picture, false or 0 when its wiring pointer was never set.
 */
#include "flow/component.h"

#include "flow/buffer_control.h"

namespace lumo {

Image CKroComponent::TakeBuffer(short index) const {
    if (m_pBufferControl == nullptr) {
        return Image();
    }
    return m_pBufferControl->Fetch(index);
}

bool CKroComponent::GiveBackBuffer(short index, const Image& picture) const {
    return m_pBufferControl != nullptr && m_pBufferControl->StoreBuffer(index, picture) == 1;
}

// Answers 0 whether or not an error report is attached, so a failure path can simply return
// Fail(code, subCode).
int CKroComponent::Fail(int code, int subCode) const {
    if (m_pErrors != nullptr) {
        m_pErrors->SetPendingError(code, subCode);
    }
    return 0;
}

void CKroComponent::ClearFailure() const {
    if (m_pErrors != nullptr) {
        m_pErrors->ClearPendingError();
    }
}

}  // namespace lumo
