/*
 * Opens the retouch dialog for a session and ends the session when the dialog closes. Open may
 * come from any thread: it stores the session under lock_ and posts Show to the UI thread. Show
 * builds the dialog, sends its full-size edits to the session's Submit, and on finished hands the
 * results to End. Abort and the destructor cancel whatever session is still held.
 */
#include "retouch/ui/retouch_dialog_editor.h"

#include <QWidget>

#include "imaging/ui/ui_thread.h"
#include "retouch/ui/retouch_dialog.h"

namespace lumo {

RetouchDialogEditor::RetouchDialogEditor(CKroDoc& document, QWidget* parent)
    : QObject(parent), doc_(document), parentWidget_(parent) {}

RetouchDialogEditor::~RetouchDialogEditor() {
    // The dialog is the parent's child and goes with it; a run still waiting is let go.
    const std::lock_guard guard(lock_);
    if (session_) {
        session_->Cancel();
    }
}

CKroRetouchDlg* RetouchDialogEditor::Dialog() const {
    return dialog_;
}

bool RetouchDialogEditor::Open(std::shared_ptr<RetouchSession> session) {
    {
        const std::lock_guard guard(lock_);
        session_ = session;
    }
    // The posted call holds its own copy of the session, so it stays valid even if a later Open
    // replaces session_.
    postToUi(this, [this, session] { Show(session); });
    return true;
}

void RetouchDialogEditor::Show(const std::shared_ptr<RetouchSession>& session) {
    // A session that has already ended before the posted call runs gets no dialog.
    if (session->Ended()) {
        return;
    }
    auto* dialog = new CKroRetouchDlg(doc_, session->Start(), parentWidget_);
    dialog_ = dialog;
    dialog->setRunAside(
        [session](std::function<void()> job) { return session->Submit(std::move(job)); });
    // The results are read before deleteLater. session_ is cleared only while it is still this
    // session, so a newer Open's session is kept.
    connect(dialog, &QDialog::finished, this, [this, dialog, session](int result) {
        RetouchOutcome outcome;
        outcome.accepted = result == QDialog::Accepted;
        outcome.picture = dialog->committed();
        outcome.errorDetail = dialog->failureDetail();
        outcome.sizeFactor = dialog->sizeFactor();
        session->End(std::move(outcome));
        dialog->deleteLater();
        const std::lock_guard guard(lock_);
        if (session_ == session) {
            session_.reset();
        }
    });
    // Runs before open(), so whatever configure_ sets (questions, File Merge) is in place before
    // the dialog is shown.
    if (configure_) {
        configure_(*dialog);
    }
    dialog->open();
    emit dialogOpened(dialog);
}

void RetouchDialogEditor::Abort() {
    // QPointer is null once the dialog is deleted. reject emits finished, which ends the session
    // and clears session_ through the handler above.
    if (dialog_) {
        dialog_->reject();
    }
    std::shared_ptr<RetouchSession> session;
    {
        const std::lock_guard guard(lock_);
        // Swapped under the lock and cancelled outside it. The swap catches a session whose dialog
        // has not been shown yet.
        session.swap(session_);
    }
    if (session) {
        session->Cancel();
    }
}

}  // namespace lumo
