// File Merge: the retouch dialog ends like OK (its edits kept) and the merge dialog opens as a
// session of the operation controller, so its saves are the frame's own save operations and
// nothing else runs meanwhile. The picture on screen goes into the first channel.

#include <QTimer>
#include <utility>

#include "app/ui/file_commands.h"
#include "app/ui/frame_merge_save.h"
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "library/pathlist_control.h"
#include "merge/color_table.h"
#include "merge/ui/merge_dialog.h"
#include "retouch/ui/retouch_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"

namespace lumo {

void CMainFrame::WireMerge() {
    m_mergeSave = std::make_unique<FrameMergeSave>(
        m_doc, m_buffers, [this] { return m_flow.GetStillBufferIndex(); },
        [this](bool replaceAllowed, std::function<void(bool)> done) {
            m_fileOutput.PrepareInteractiveSave(0, replaceAllowed);
            Save(std::move(done));
        },
        this);
    // The merge's Save As is the program's: the same dialog, quality choice and questions.
    m_mergeSave->chooseSaveAs = [this](int fileFormat, int jpegChoice, const QString& folder) {
        return m_fileCommands->chooseSaveAs(fileFormat, jpegChoice, folder);
    };
    m_mergeSave->askOverwrite = [this](const QString& path) {
        return m_fileCommands->askOverwrite(path);
    };
    m_mergeSave->showMessage = [this](const QString& text, const QString& caption) {
        m_fileCommands->showMessage(text, caption);
    };
    m_retouchEditor->SetConfigure([this](CKroRetouchDlg& dialog) {
        dialog.setOpenMerge([this] {
            // The retouch run ends first, keeping its edits; the merge session starts once its
            // operation is over.
            m_mergeAfterRetouch = true;
            QTimer::singleShot(0, this, [this] {
                if (CKroRetouchDlg* open = m_retouchEditor->Dialog()) {
                    open->finishForMerge();
                } else {
                    m_retouchEditor->Abort();
                }
            });
        });
        // "Save it first?": no save can run beside the retouch run, so Yes is remembered and
        // the save runs once the run has ended, before the merge opens (see OpenMerge).
        dialog.setSaveAs([this] {
            m_mergeSave->saveFirst = true;
            return false;
        });
    });
}

void CMainFrame::OpenMerge() {
    if (m_mergeDialog != nullptr) {
        return;
    }
    if (std::exchange(m_mergeSave->saveFirst, false)) {
        m_saveDone = [this](bool saved) {
            if (saved) {
                m_doc.SetLoadPath(m_doc.GetSavePath());
            }
            QTimer::singleShot(0, this, [this] { OpenMerge(); });
        };
        RunFileCommand(&FileCommands::SaveAs);
        if (!m_saveDone) {
            return;  // the save runs; the merge opens at its end
        }
        m_saveDone = nullptr;  // Save As cancelled: the merge opens without a file
    }
    if (!m_ops.BeginSession(OperationKind::Merge, [this] {
            if (m_mergeDialog != nullptr) {
                m_mergeDialog->reject();
            }
        })) {
        return;
    }
    MergeDialogContext context;
    context.loadPath = m_doc.GetLoadPath();
    if (m_doc.GetImageState() != ImageState::None) {
        context.firstPicture = m_buffers.GetCurrentStill();
        context.firstRecord = m_doc.Picture().Record();
    }
    context.thumbnails = [this] {
        CKroPathlistControl& list = m_library.GetPathList();
        std::vector<std::string> files;
        for (int i = 0; i < list.GetCount(); ++i) {
            files.push_back(list.GetPath(i));
        }
        return files;
    };
    context.colorTablePath = colorTablePath();
    context.save = m_mergeSave.get();
    m_mergeDialog = new MergeDialog(std::move(context), m_mergeMemory, this);
    m_mergeDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_mergeDialog, &QDialog::finished, this, [this] {
        m_mergeDialog = nullptr;
        m_ops.EndSession();
        UpdateSaveCommands();
    });
    m_mergeDialog->open();
}

}  // namespace lumo
