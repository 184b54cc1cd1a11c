#pragma once

#include <cstdint>
#include <mutex>

#include "flow/component.h"
#include "process/process_document.h"
#include "process/shading_tables.h"

namespace lumo {

// Shading correction (component 105): multiplies each pixel of the live or shot buffer by the
// gain of its distance from the frame centre, in place. The gains are built on hint::kShading
// while shading is on and freed when it is off; without them Execute passes the buffer on.
class CKroShadingProcess : public CKroItoIProcess {
public:
    static constexpr int kErrorCode = 260;

    void AttachProcessDocument(ProcessDocument* document) {
        m_pProcDoc = document;
        SetErrorReport(document);
    }

    int Execute(short source, short destination) override;
    // A live frame corrected and colour-balanced in one sweep when `next` is the colour
    // process; -1 otherwise.
    int ExecuteWithNext(short buffer, CKroItoIProcess& next) override;
    void OnUpdateHint(std::uint32_t hint) override;

    bool TablesExist() const;
    // The tables, for inspection; hold no reference across a hint.
    const ShadingTables& Tables() const { return m_tables; }

private:
    ProcessDocument* m_pProcDoc = nullptr;
    // Guards the tables: a route never reads a table a rebuild is freeing.
    mutable std::mutex m_lock;
    ShadingTables m_tables;
};

}  // namespace lumo
