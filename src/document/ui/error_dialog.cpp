/*
 * Builds the modal error dialog and the Qt presenter that shows it. The dialog stacks the message,
 * a code line from formatCode and an OK button. QtErrorPresenter creates one dialog per call and
 * runs it until it closes, and shows message boxes through QMessageBox::critical; both are
 * parented to the widget it was given.
 */
#include "document/ui/error_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/message_strings.h"
#include "imaging/ui/qt_text.h"

namespace lumo {
ErrorDialog::ErrorDialog(int code, int subCode, const QString& message, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Error"));
    setWindowIcon(QApplication::windowIcon());
    setModal(true);

    message_ = new QLabel(message, this);
    message_->setObjectName(QStringLiteral("errorMessage"));
    message_->setWordWrap(true);
    // Plain text makes markup-like characters in the message show literally.
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Word wrap without a minimum width would let the label shrink to a narrow column.
    message_->setMinimumWidth(280);

    code_ = new QLabel(formatCode(code, subCode), this);
    code_->setObjectName(QStringLiteral("errorCode"));
    code_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the message any extra height, keeping the code line and the button at the
    // bottom.
    layout->addWidget(message_, 1);
    layout->addWidget(code_);
    layout->addWidget(buttons);
}

QString ErrorDialog::formatCode(int code, int subCode) {
    // "Error Code: %03d:%03d" from the string table; integers print the same in every locale.
    const std::string format(messageString(kMsgErrorCodeFormat));
    // With the format "Error Code: %03d:%03d", code 5 and sub code 12 give "Error Code: 005:012".
    return QString::asprintf(format.c_str(), code, subCode);
}

QString ErrorDialog::messageText() const {
    return message_->text();
}

QString ErrorDialog::codeText() const {
    return code_->text();
}

bool QtErrorPresenter::showErrorDialog(int code, int subCode, std::string_view message) {
    ErrorDialog dialog(code, subCode, toQString(message), parent_);
    // exec blocks until the dialog closes; the answer is true whichever way it closed.
    dialog.exec();
    return true;
}

void QtErrorPresenter::showMessageBox(std::string_view text, std::string_view caption) {
    QMessageBox::critical(parent_, toQString(caption), toQString(text));
}

}  // namespace lumo
