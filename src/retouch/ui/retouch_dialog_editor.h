#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>

#include "retouch/retouch_process.h"

class QWidget;

namespace lumo {

class CKroDoc;
class CKroRetouchDlg;

// Opens the retouch dialog for the retouch process: on the UI thread, window-modal and without
// a nested event loop. The dialog's full-size edits go to the session (the process's thread),
// and its end ends the session.
class RetouchDialogEditor : public QObject, public RetouchEditor {
    Q_OBJECT

public:
    RetouchDialogEditor(CKroDoc& document, QWidget* parent);
    ~RetouchDialogEditor() override;

    // Any thread.
    bool Open(std::shared_ptr<RetouchSession> session) override;
    // UI thread: ends a run like Cancel (the program closes).
    void Abort();

    CKroRetouchDlg* Dialog() const;
    // Called on each dialog before it shows (File Merge, and the questions in tests).
    const std::function<void(CKroRetouchDlg&)>& Configure() const { return configure_; }
    void SetConfigure(std::function<void(CKroRetouchDlg&)> configure) {
        configure_ = std::move(configure);
    }

signals:
    void dialogOpened(CKroRetouchDlg* dialog);

private:
    void Show(const std::shared_ptr<RetouchSession>& session);

    CKroDoc& doc_;
    QWidget* parentWidget_;
    QPointer<CKroRetouchDlg> dialog_;
    std::function<void(CKroRetouchDlg&)> configure_;
    std::mutex lock_;
    std::shared_ptr<RetouchSession> session_;  // under lock_: Open comes from the route's thread
};

}  // namespace lumo
