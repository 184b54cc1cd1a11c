#pragma once

#include <cstdint>

#include "flow/component.h"
#include "process/process_document.h"

namespace lumo {

class CKroCCDInput;
// Focus value (component 200): each live pass has the camera library measure the focus of
// the live picture inside the focus rectangle, which hint::kFocus places around the focus mark.
class CKroFocusProcess : public CKroItoVProcess {
public:
    void AttachProcessDocument(ProcessDocument* document) {
        m_pProcDoc = document;
        SetErrorReport(document);
    }
    void SetCameraInput(CKroCCDInput* input) { m_pCameraInput = input; }

    // Answers 1 always; the buffers are not touched.
    int Execute(short source, short destination) override;
    void OnUpdateHint(std::uint32_t hint) override;

private:
    ProcessDocument* m_pProcDoc = nullptr;
    CKroCCDInput* m_pCameraInput = nullptr;
};

}  // namespace lumo
