// Edit > Retouch: the retouch route runs as an operation of the controller. Its worker waits
// in the retouch step while the dialog is open and runs the dialog's full-size edits, so the
// UI stays responsive and nothing else starts meanwhile.

#include <QTimer>
#include <utility>

#include "app/control_panel_logic.h"
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "retouch/ui/retouch_dialog_editor.h"

namespace lumo {

void CMainFrame::Retouch() {
    OperationController::Operation retouch;
    retouch.kind = OperationKind::Retouch;
    retouch.begin = [this] {
        m_doc.ClearPendingError();
        return m_doc.GetImageState() != ImageState::None;
    };
    retouch.work = [this] { m_flow.RunRetouch(); };
    retouch.abort = [this] { m_retouchEditor->Abort(); };
    retouch.finished = [this](std::exception_ptr failure) {
        int code = 0;
        int subCode = 0;
        if (m_doc.GetPendingError(code, subCode)) {
            ReportError(code, subCode);
        } else if (failure) {
            ReportFailure(failure);
        }
        UpdateSaveCommands();
        if (std::exchange(m_mergeAfterRetouch, false)) {
            QTimer::singleShot(0, this, [this] { OpenMerge(); });
        }
    };
    m_ops.Start(std::move(retouch));
}

}  // namespace lumo
