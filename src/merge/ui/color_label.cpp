/*
 * Paints a small widget as a flat swatch, plain white or a hue strip. Each setter stores its value
 * and schedules a repaint, and painting picks its fill from the kind.
 */
#include "merge/ui/color_label.h"

#include <QPainter>

#include "merge/color_position.h"

namespace lumo {

ColorLabel::ColorLabel(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setMinimumSize(16, 12);
}

void ColorLabel::setKind(Kind kind) {
    kind_ = kind;
    update();
}

void ColorLabel::setColor(Rgb colour) {
    colour_ = colour;
    update();
}

void ColorLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto qcolor = [](Rgb c) { return QColor(c.red, c.green, c.blue); };
    switch (kind_) {
        case Kind::Swatch:
            painter.fillRect(rect(), qcolor(colour_));
            break;
        case Kind::White:
            painter.fillRect(rect(), Qt::white);
            break;
        case Kind::HueStrip:
        case Kind::HueStripWhiteStart:
            // One vertical line per pixel column, each coloured by hueStripColor from the column
            // and the current width, so the strip follows any resize.
            for (int x = 0; x < width(); ++x) {
                painter.setPen(
                    qcolor(hueStripColor(x, width(), kind_ == Kind::HueStripWhiteStart)));
                painter.drawLine(x, 0, x, height() - 1);
            }
            break;
    }
}

}  // namespace lumo
