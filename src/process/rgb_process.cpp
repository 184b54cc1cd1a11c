/*
 * Applies the colour tables to the source buffer and passes it on, using two threads for a fine
 * still shot and one otherwise. On request it applies the same tables to the frozen live frame.
 */
#include "process/rgb_process.h"

#include "flow/buffer_control.h"
#include "flow/hints.h"
#include "process/process_document.h"
#include "process/shot_trim.h"

namespace lumo {

void CKroRGBProcess::OnUpdateHint(std::uint32_t hint) {
    if (hint != hint::kColour || m_pProcDoc == nullptr) {
        return;
    }
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;
    m_pProcDoc->GetRGBSettings(red, green, blue);
    // setFromSettings clamps each setting to a valid table index, so any value the document holds
    // is accepted.
    m_tables.setFromSettings(red, green, blue);
}

int CKroRGBProcess::Execute(short source, short destination) {
    Image picture = TakeBuffer(source);
    if (picture.isNull() || picture.format() != PixelFormat::BGR24) {
        GiveBackBuffer(destination, picture);
        if (m_pProcDoc != nullptr) {
            Fail(kErrorCode, kNoBitmapSubCode);
        }
        return 0;
    }
    const bool fineShot =
        m_pProcDoc != nullptr && m_pProcDoc->IsStillMode() && m_pProcDoc->IsFineMode();
    m_tables.apply(picture, fineShot ? 2 : 1);
    if (m_pProcDoc != nullptr) {
        TrimShotWhenDue(*m_pProcDoc, picture, true);
    }
    GiveBackBuffer(destination, picture);
    return 1;
}

int CKroRGBProcess::CorrectFrozenFrame() {
    CKroBufferControl* table = GetBufferControl();
    Image frozen = table != nullptr ? table->GetFrozenFrame() : Image();
    // A missing buffer table gives a null frame, which apply rejects, so SetFrozenFrame below is
    // reached only with a table.
    if (!m_tables.apply(frozen)) {
        if (m_pProcDoc != nullptr) {
            Fail(kErrorCode, kNoBitmapSubCode);
        }
        return 0;
    }
    table->SetFrozenFrame(frozen);
    return 1;
}

}  // namespace lumo
