/*
 * Builds the controls the property dialogs share: the colour question wrapping QColorDialog, the
 * editable width combo and a push button that paints its colour swatch. It also provides the
 * line-width refusal and the arrow-style combo, whose icons are drawn with QPainter.
 */
#include "annotation/ui/ann_dialog_parts.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "annotation/tool_defaults.h"

namespace lumo {

ColourQuestion defaultColourQuestion() {
    return [](const QColor& preset, QWidget* parent) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(preset, parent);
        // QColorDialog::getColor returns an invalid colour when cancelled, which becomes an empty
        // optional.
        if (!c.isValid()) {
            return std::nullopt;
        }
        return c;
    };
}

QComboBox* makeWidthCombo(int width, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (int w : {1, 5, 10, 20, 40, 60, 80, 100}) {
        combo->addItem(QStringLiteral("%1").arg(w, 4));
    }
    // The edit text carries one more leading blank than the list items; parseLineWidth skips
    // blanks either way.
    combo->setEditText(QStringLiteral(" %1").arg(width, 4));
    combo->setObjectName(QStringLiteral("widthCombo"));
    return combo;
}

AnnColourButton::AnnColourButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("colourButton"));
    setMinimumSize(48, 24);
}

void AnnColourButton::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void AnnColourButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    // The swatch shifts one pixel right and down while pressed. Example: a 48 x 24 button gets a
    // 24 x 16 swatch at (12, 4).
    const int shift = isDown() ? 1 : 0;
    const QRect inner(width() / 4 + shift, height() / 6 + shift, width() - 2 * (width() / 4),
                      height() - 2 * (height() / 6));
    p.fillRect(inner, colour_);
}

void refuseLineWidth(QWidget* parent, const std::function<void(const QString&)>& show) {
    const QString text = QString::fromLatin1(kLineWidthRefusal);
    // An empty show function falls back to a critical message box on parent.
    if (show) {
        show(text);
    } else {
        QMessageBox::critical(parent, QStringLiteral("LUMO-1 Error"), text);
    }
}

QComboBox* makeArrowCombo(int style, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("arrowCombo"));
    const QSize size(80, 16);
    combo->setIconSize(size);
    // Items 1 and 3 get a head at the right end, items 2 and 3 at the left; each item's data is
    // its index plus one, and a style outside 0-3 selects item 0.
    for (int item = 0; item < 4; ++item) {
        QPixmap pm(size);
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setPen(QPen(Qt::black, 1));
        const int y = size.height() / 2;
        const int left = size.width() / 10;
        const int right = size.width() - size.width() / 10;
        const int head = size.height() / 3;
        p.drawLine(left, y, right, y);
        if (item == 1 || item == 3) {
            p.drawLine(right, y, right - head, y - head);
            p.drawLine(right, y, right - head, y + head);
        }
        if (item == 2 || item == 3) {
            p.drawLine(left, y, left + head, y - head);
            p.drawLine(left, y, left + head, y + head);
        }
        p.end();
        combo->addItem(QIcon(pm), QString(), item + 1);
    }
    combo->setCurrentIndex(style >= 0 && style <= 3 ? style : 0);
    return combo;
}

}  // namespace lumo
