#pragma once

#include <cstdint>

#include "flow/component.h"
#include "process/noise_filters.h"
#include "process/process_document.h"

namespace lumo {

// Noise cut (component 103): a 3 x 3 median (filter mode 0) or mean (mode 2) over the buffer,
// in place; other modes leave it alone. Registered with the flow controller, though no route
// holds it.
class CKroNoiseCutProcess : public CKroItoIProcess {
public:
    static constexpr int kErrorCode = 210;

    void AttachProcessDocument(ProcessDocument* document) {
        m_pProcDoc = document;
        SetErrorReport(document);
    }

    int Execute(short source, short destination) override;
    // hint::kNoiseCut sets the filter mode back to 0.
    void OnUpdateHint(std::uint32_t hint) override;

    int FilterMode() const { return m_filterMode; }
    void SetFilterMode(int mode) { m_filterMode = mode; }

private:
    ProcessDocument* m_pProcDoc = nullptr;
    int m_filterMode = 0;
    NoiseFilters m_filters;
};

}  // namespace lumo
