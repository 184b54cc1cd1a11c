/*
 * Scales the source picture by the stored percent into a new image, passes that on and records its
 * size in the document. The percent changes only through SetPercent, which the resize hint feeds.
 */
#include "process/resize_process.h"

#include "flow/hints.h"
#include "imaging/resample.h"
#include "process/process_document.h"

namespace lumo {

int CKroResizeProcess::PercentForSize(int resizeSaveSize) {
    switch (resizeSaveSize) {
        case 0:
            return 75;
        case 1:
            return 50;
        case 2:
            return 25;
        default:
            return 100;
    }
}

int CKroResizeProcess::SetPercent(int percent) {
    // Rejects 0, negatives and anything over 100, so m_percent stays within 1..100.
    if (percent < 1 || percent > 100) {
        return 0;
    }
    m_percent = percent;
    return 1;
}

void CKroResizeProcess::OnUpdateHint(std::uint32_t hint) {
    if (hint == hint::kResize && m_pProcDoc != nullptr) {
        SetPercent(PercentForSize(m_pProcDoc->GetResizeSaveSize()));
    }
}

int CKroResizeProcess::Execute(short source, short destination) {
    Image picture = TakeBuffer(source);
    if (m_pProcDoc != nullptr) {
        ClearFailure();
    }
    Image reduced;
    // A null source leaves reduced null, so it takes the failure path and the destination gets
    // nothing.
    if (!picture.isNull()) {
        reduced = resizeImage(picture, scaledSide(picture.width(), m_percent),
                              scaledSide(picture.height(), m_percent));
    }
    if (reduced.isNull()) {
        // The destination gets the unreduced picture; the size stays what it was.
        if (!picture.isNull()) {
            GiveBackBuffer(destination, picture);
        }
        if (m_pProcDoc != nullptr) {
            Fail(kErrorCode, 1);
        }
        return 0;
    }
    GiveBackBuffer(destination, reduced);
    if (m_pProcDoc != nullptr) {
        // The size is recorded only after a successful reduction, with the reduced dimensions.
        m_pProcDoc->SetImageSize(reduced.width(), reduced.height());
    }
    return 1;
}

}  // namespace lumo
