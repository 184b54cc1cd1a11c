#pragma once

#include <cstdint>

#include "flow/component.h"
#include "process/process_document.h"
#include "process/rgb_tables.h"

namespace lumo {

// Colour balance (component 104): shifts the blue, green and red levels of the live or shot
// buffer in place through the tables chosen on hint::kColour.
class CKroRGBProcess : public CKroItoIProcess {
public:
    static constexpr int kErrorCode = 250;

    void AttachProcessDocument(ProcessDocument* document) {
        m_pProcDoc = document;
        SetErrorReport(document);
    }

    int Execute(short source, short destination) override;
    void OnUpdateHint(std::uint32_t hint) override;
    // The same correction on the buffer table's frozen live frame: 1, or 0 with pending error
    // (250, 3) when there is no 24-bit frozen frame.
    int CorrectFrozenFrame();

    const RgbTables& Tables() const { return m_tables; }

private:
    ProcessDocument* m_pProcDoc = nullptr;
    RgbTables m_tables;
};

}  // namespace lumo
