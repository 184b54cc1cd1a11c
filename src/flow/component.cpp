#include "flow/component.h"

#include "flow/buffer_control.h"

#if __has_include("document/kro_doc.h")
#include "document/kro_doc.h"
#define LUMO_FLOW_HAS_DOCUMENT 1
#endif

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

int CKroComponent::Fail(int code, int subCode) const {
#ifdef LUMO_FLOW_HAS_DOCUMENT
    if (m_pDocument != nullptr) {
        m_pDocument->SetPendingError(code, subCode);
    }
#else
    (void)code;
    (void)subCode;
#endif
    return 0;
}

}  // namespace lumo
