// The main frame's care for pictures not yet written: the save-changes question, the unsaved
// shot a newer one replaced, and a setting file that could not be read.

#include <QAction>

#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <memory>

#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "document/message_strings.h"
#include "document/setting_file_check.h"
#include "output/display_output.h"

namespace lumo {

bool CMainFrame::ConfirmDiscardPicture(std::function<void()> afterSave) {
    if (m_fileCommands == nullptr || !m_fileCommands->HasUnsavedPicture()) {
        return true;
    }
    switch (m_fileCommands->askSaveChanges()) {
        case FileCommands::SaveChanges::No:
            return true;
        case FileCommands::SaveChanges::Cancel:
            return false;
        case FileCommands::SaveChanges::Yes:
            break;
    }
    m_saveDone = [this, afterSave = std::move(afterSave)](bool saved) {
        if (saved && afterSave) {
            // After the operation has ended: what follows may start an operation of its own.
            QTimer::singleShot(0, this, afterSave);
        }
    };
    RunFileCommand(&FileCommands::Save);
    m_saveDone = {};  // the save did not start (Cancel in one of its dialogs)
    return false;
}

void CMainFrame::KeepUnsavedShot() {
    if (m_fileCommands == nullptr || !m_fileCommands->HasUnsavedPicture()) {
        return;
    }
    // The current still is a picture of its own (the display copies it), so holding it costs
    // no copy; the shot puts a new one in its place.
    m_keptShot = {m_buffers.GetCurrentStill(), m_doc.Picture().Texts(), m_doc.GetCaptureInfo(),
                  m_doc.Picture().Record()};
}

void CMainFrame::AfterShotOverUnsaved() {
    const Image current = m_buffers.GetCurrentStill();
    if (!m_keptShot.picture.isNull() && current.sharesPixelsWith(m_keptShot.picture)) {
        m_keptShot = {};  // the shot failed: the older picture is still the one on screen
    }
    UpdateSaveCommands();
    ShowKeptShotNotice();
}

void CMainFrame::ShowKeptShotNotice() {
    // In the status bar's own field: pixel readouts pass over it without wiping it.
    m_message->setText(HasKeptUnsavedShot()
                           ? tr("The previous picture was not saved: Edit > Previous Unsaved "
                                "Picture shows it again.")
                           : QString());
}

bool CMainFrame::RestoreUnsavedShot() {
    if (!HasKeptUnsavedShot()) {
        return false;
    }
    KeptShot kept = std::exchange(m_keptShot, {});
    KeepUnsavedShot();  // the newer picture, when it is unsaved too, takes its place
    const Image copy = kept.picture.clone();
    if (copy.isNull()) {
        m_keptShot = std::move(kept);
        return false;
    }
    // The save route writes the still slot; the picture on screen follows.
    m_buffers.StoreBuffer(m_flow.GetStillBufferIndex(), copy);
    m_buffers.SetCurrentStill(kept.picture);
    m_doc.Picture().SnapshotInfo(kept.info);
    m_doc.SetImageSize(kept.picture.width(), kept.picture.height());
    m_doc.Picture().SetTexts(kept.texts);
    m_doc.Picture().SetRecord(kept.record);
    m_doc.SetImageState(static_cast<int>(ImageState::Captured));
    StillDisplay().ShowCurrentStill();
    StillDisplay().ResetView();
    UpdateSaveCommands();
    ShowKeptShotNotice();
    return true;
}

void CMainFrame::LoadSettingFileFrom(const QString& path) {
    if (IsBusy() || !ConfirmDiscardPicture([this, path] { LoadSettingFileFrom(path); })) {
        return;
    }
    const std::string file = path.toStdString();
    m_settingFolder = QFileInfo(path).absolutePath();
    auto loaded = std::make_shared<bool>(false);
    OperationController::Operation load;
    load.kind = OperationKind::LoadSettings;
    load.begin = [this, file, loaded] {
        *loaded = m_doc.LoadSettingFile(file);
        return true;
    };
    load.finished = [this, file, loaded](std::exception_ptr failure) {
        if (failure) {
            ReportFailure(failure);
        } else if (!*loaded) {
            std::string reason = settingFileProblem(file);
            m_presenter->showMessageBox(
                settingFileMessage(file, reason.empty() ? "the file could not be read" : reason,
                                   "The settings in force were kept; choose another file."),
                kCaptionError);
        }
        UpdateLiveChecks();
    };
    m_ops.Start(std::move(load));
}

void CMainFrame::ReportUnreadSettingFile() {
    const std::string file = m_doc.UnreadSettingFile();
    if (file.empty()) {
        return;
    }
    const std::string reason = settingFileProblem(file);
    const std::string text = settingFileMessage(
        file, reason.empty() ? "the file could not be read" : reason,
        "The program started with the settings of " + m_doc.IniPath() +
            ", which stay as they were. Name an existing file after -c, or use File > Setting "
            "> Load.");
    // After start-up: the message must not hold up the first live frame.
    QTimer::singleShot(0, this, [this, text] { m_presenter->showMessageBox(text, kCaptionError); });
}

}  // namespace lumo
