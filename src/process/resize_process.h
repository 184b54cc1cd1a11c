#pragma once

#include <cstdint>

#include "flow/component.h"
#include "process/process_document.h"

namespace lumo {

// Resize (component 101): in the capture route when pictures are saved reduced, so the reduced
// picture is what is shown, saved and recorded as the picture's size. The percent follows
// ResizeSaveSize when the resize hint arrives.
class CKroResizeProcess : public CKroItoIProcess {
public:
    static constexpr int kErrorCode = 230;

    void AttachProcessDocument(ProcessDocument* document) {
        m_pProcDoc = document;
        SetErrorReport(document);
    }

    int Execute(short source, short destination) override;
    // hint::kResize takes the percent of the document's ResizeSaveSize.
    void OnUpdateHint(std::uint32_t hint) override;

    // 1 and stored when 1 ... 100; 0 and unchanged otherwise.
    int SetPercent(int percent);
    int Percent() const { return m_percent; }

    // 75, 50 or 25 for ResizeSaveSize 0, 1, 2; 100 for anything else.
    static int PercentForSize(int resizeSaveSize);

private:
    ProcessDocument* m_pProcDoc = nullptr;
    int m_percent = 100;
};

}  // namespace lumo
