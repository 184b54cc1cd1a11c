/*
 * Builds the printing window as a column of centred labels: a fixed message, the document name and
 * the printer name, then a page label and a Cancel button. SetPage rewrites the page label as the
 * print reports progress. Cancel, Escape and closing the window all go through reject, which keeps
 * the window open and only emits cancelRequested.
 */
#include "output/ui/printer_output_progress.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/message_strings.h"
#include "imaging/ui/qt_text.h"

namespace lumo {
namespace {

QString messageText(int id) {
    return toQString(messageString(id));
}

}  // namespace

CKroPrintNowDlg::CKroPrintNowDlg(const QString& document, const QString& printer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("printNow"));
    setWindowTitle(QStringLiteral("LUMO-1"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& text : {messageText(62482), document, printer}) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    // The page label stays empty until the first SetPage.
    page_ = new QLabel(this);
    page_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(page_);
    cancel_ = new QPushButton(messageText(62484), this);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &CKroPrintNowDlg::reject);
}

void CKroPrintNowDlg::SetPage(int page, int pages) {
    page_->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
}

QString CKroPrintNowDlg::PageText() const {
    return page_->text();
}

void CKroPrintNowDlg::reject() {
    // The window stays until the work has ended; it only passes the request on.
    cancel_->setEnabled(false);
    emit cancelRequested();
}

}  // namespace lumo
