#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumo {

// The printing window: "printing", the document and printer names, "Page n of m" and Cancel.
// It does not block anything: the print work runs elsewhere and reports its pages here; Cancel
// or closing the window asks it to stop after the page under way.
class CKroPrintNowDlg : public QDialog {
    Q_OBJECT
public:
    CKroPrintNowDlg(const QString& document, const QString& printer, QWidget* parent = nullptr);

    void SetPage(int page, int pages);
    QString PageText() const;
    QPushButton* CancelButton() const { return cancel_; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel* page_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace lumo
