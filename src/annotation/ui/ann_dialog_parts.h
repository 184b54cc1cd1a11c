#pragma once

// Controls the annotation property dialogs share: the editable width list, the colour button
// and the arrow list, and the replaceable colour question.

#include <QColor>
#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <optional>

namespace lumo {

// The colour question of the dialogs (the system colour dialog by default).
using ColourQuestion = std::function<std::optional<QColor>(const QColor& preset, QWidget* parent)>;
ColourQuestion defaultColourQuestion();

// Editable width list: "%4d" of 1, 5, 10, 20, 40, 60, 80, 100, the edit showing " %4d".
QComboBox* makeWidthCombo(int width, QWidget* parent);

// A button showing its colour as a filled rectangle inset by a quarter of its width and a
// sixth of its height.
class AnnColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit AnnColourButton(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::black;
};

// Shows "Line Width is not supported." (the dialogs stay open); `show` replaces the box.
void refuseLineWidth(QWidget* parent, const std::function<void(const QString&)>& show);

// The arrow styles 0-3 drawn as lines with heads (none, end, start, both).
QComboBox* makeArrowCombo(int style, QWidget* parent);

}  // namespace lumo
