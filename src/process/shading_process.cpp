/*
 * The shading step of the process chain: it rebuilds or drops the shading tables when the shading
 * hint arrives, and corrects each buffer's picture before handing it on. One mutex guards the
 * tables, held by the hint handler, by the existence check and across each correction, so a
 * rebuild cannot swap tables during a walk. Execute corrects, trims a due shot and returns the
 * picture. ExecuteWithNext, for live pictures only, folds the following colour process into the
 * same sweep and returns -1 when it does not take over.
 */
#include "process/shading_process.h"

#include "flow/hints.h"
#include "process/process_document.h"
#include "process/rgb_process.h"
#include "process/shading_correction.h"
#include "process/shot_trim.h"

namespace lumo {

bool CKroShadingProcess::TablesExist() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tables.exist();
}

// Only the shading hint counts; with the option off the tables are freed, and a level below zero
// leaves them as last built.
void CKroShadingProcess::OnUpdateHint(std::uint32_t hint) {
    if (hint != hint::kShading || m_pProcDoc == nullptr) {
        return;
    }
    if (!m_pProcDoc->IsShadingOption()) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_tables.release();
        return;
    }
    const int level = m_pProcDoc->GetShadingLevel();
    if (level < 0) {
        return;  // keeps the tables, level, rotation and colour mode of the last build
    }
    const bool rotated = m_pProcDoc->IsDir90();
    const int colourMode = m_pProcDoc->GetCameraColorMode();
    std::lock_guard<std::mutex> guard(m_lock);
    m_tables.rebuild(level, rotated, colourMode);
}

// Returns 1 when the picture went on, corrected or not, and 0 with a failure reported when the
// buffer holds no 24-bit picture.
int CKroShadingProcess::Execute(short source, short destination) {
    if (m_pProcDoc == nullptr) {
        return 1;
    }
    if (!TablesExist()) {
        // Nothing to correct; a shot the camera input left untrimmed for us is still trimmed.
        Image picture = TakeBuffer(source);
        if (!picture.isNull()) {
            TrimShotWhenDue(*m_pProcDoc, picture, false);
            GiveBackBuffer(destination, picture);
        }
        return 1;
    }
    Image picture = TakeBuffer(source);
    if (picture.isNull() || picture.format() != PixelFormat::BGR24) {
        GiveBackBuffer(destination, picture);
        Fail(kErrorCode, kNoBitmapSubCode);
        return 0;
    }
    ShadingRequest request;
    request.live = !m_pProcDoc->IsStillMode();
    request.highResolutionLive = m_pProcDoc->IsHighResolutionLive();
    request.fineMode = m_pProcDoc->IsFineMode();
    const RectL shot = m_pProcDoc->GetTrimRect();
    request.shotLeft = shot.left;
    request.shotTop = shot.top;
    request.shotWidth = shot.right - shot.left;
    request.shotHeight = shot.bottom - shot.top;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Checked again under the lock: a hint may have released the tables since TablesExist.
        if (m_tables.exist()) {
            // The frame follows the rotation the tables were built for, so the walk always
            // matches the table it reads.
            const ShadingTableKind kind = ChooseShadingTable(request);
            // Only Fine shots are split over two threads; live and Quick pictures use one.
            const int threads = !request.live && request.fineMode ? 2 : 1;
            CorrectShading(
                picture, m_tables.data(kind), m_tables.builtWidth(kind), m_tables.builtHeight(kind),
                ShadingPlacement(request, m_tables.rotated()), threads, m_tables.split(kind));
        }
    }
    TrimShotWhenDue(*m_pProcDoc, picture, false);
    GiveBackBuffer(destination, picture);
    return 1;
}

int CKroShadingProcess::ExecuteWithNext(short buffer, CKroItoIProcess& next) {
    auto* colour = dynamic_cast<CKroRGBProcess*>(&next);
    if (colour == nullptr || m_pProcDoc == nullptr || m_pProcDoc->IsStillMode()) {
        return -1;
    }
    Image picture = TakeBuffer(buffer);
    // The picture goes back to the same buffer untouched, so the steps can still run one by one.
    if (picture.isNull() || picture.format() != PixelFormat::BGR24) {
        GiveBackBuffer(buffer, picture);
        return -1;  // each reports its own failure
    }
    // live keeps its default of true, so the live table choice and the whole-frame placement
    // follow.
    ShadingRequest request;
    request.highResolutionLive = m_pProcDoc->IsHighResolutionLive();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_tables.exist()) {
            const ShadingTableKind kind = ChooseShadingTable(request);
            CorrectShadingAndColour(picture, m_tables.data(kind), m_tables.builtWidth(kind),
                                    m_tables.builtHeight(kind),
                                    ShadingPlacement(request, m_tables.rotated()), colour->Tables(),
                                    1, m_tables.split(kind));
        } else {
            // Without tables only the colour tables change the picture.
            colour->Tables().apply(picture);
        }
    }
    GiveBackBuffer(buffer, picture);
    return 1;
}

}  // namespace lumo
