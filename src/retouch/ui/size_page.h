/*
 * Declares the Size page widget, which turns its combo and buttons into a single message(int)
 * signal and exposes its controls for setting texts and for tests.
 */
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace lumo {

// "Size": the picture's size now, the size a choice of 100 %, 75 %, 50 % or 25 % would give.
class SizePage : public QWidget {
    Q_OBJECT

public:
    // The codes start at 1, so 0 is never a message.
    enum Message { kChoice = 1, kReset, kApply };

    explicit SizePage(QWidget* parent = nullptr);

    int choice() const;
    void setChoice(int choice);
    void setCurrentText(const QString& text);
    void setNewText(const QString& text);

    // These return the page's own child widgets; the page keeps ownership of them.
    QLabel* currentLabel() const { return current_; }
    QLabel* newLabel() const { return new_; }
    QComboBox* combo() const { return combo_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* resetButton() const { return reset_; }

signals:
    void message(int what);

private:
    QLabel* current_;
    QLabel* new_;
    QComboBox* combo_;
    QPushButton* reset_;
    QPushButton* apply_;
};

}  // namespace lumo
