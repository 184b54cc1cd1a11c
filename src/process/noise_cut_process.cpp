/*
 * Runs the noise cut on one buffer: the picture is taken from the source slot, filtered in place
 * by mode, and handed to the destination only on success.
 */
#include "process/noise_cut_process.h"

#include "flow/hints.h"
#include "process/process_document.h"

namespace lumo {

void CKroNoiseCutProcess::OnUpdateHint(std::uint32_t hint) {
    if (hint == hint::kNoiseCut) {
        m_filterMode = 0;
    }
}

int CKroNoiseCutProcess::Execute(short source, short destination) {
    Image picture = TakeBuffer(source);
    if (m_pProcDoc != nullptr) {
        ClearFailure();
    }
    bool filtered = !picture.isNull();
    // Modes other than 0 and 2 keep filtered true, so the picture passes on unchanged and Execute
    // returns 1.
    if (filtered && m_filterMode == 0) {
        filtered = m_filters.apply(picture, NoiseFilters::Kind::Median);
    } else if (filtered && m_filterMode == 2) {
        filtered = m_filters.apply(picture, NoiseFilters::Kind::Mean);
    }
    if (!filtered) {
        // The slot keeps what it holds.
        if (m_pProcDoc != nullptr) {
            Fail(kErrorCode, 1);
        }
        return 0;
    }
    GiveBackBuffer(destination, picture);
    return 1;
}

}  // namespace lumo
