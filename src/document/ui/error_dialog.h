#pragma once

#include <QDialog>
#include <string_view>

#include "document/error_control.h"

class QLabel;
class QWidget;

namespace lumo {

// The modal "Error" dialog: the message, a right-aligned "Error Code: %03d:%03d" line and OK.
class ErrorDialog : public QDialog {
    Q_OBJECT

public:
    ErrorDialog(int code, int subCode, const QString& message, QWidget* parent = nullptr);

    QString messageText() const;
    QString codeText() const;

    static QString formatCode(int code, int subCode);

private:
    QLabel* message_ = nullptr;
    QLabel* code_ = nullptr;
};

// Shows the error control's dialog and message boxes with Qt widgets.
class QtErrorPresenter : public ErrorPresenter {
public:
    explicit QtErrorPresenter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    bool showErrorDialog(int code, int subCode, std::string_view message) override;
    void showMessageBox(std::string_view text, std::string_view caption) override;

private:
    QWidget* parent_;
};

}  // namespace lumo
