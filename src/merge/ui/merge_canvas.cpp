/*
 * Shows one picture scaled to the widget's height. setImage keeps a display copy, reduced only
 * when the picture is taller than the widget. paintEvent stretches that copy to the full height,
 * centred horizontally.
 */
#include "merge/ui/merge_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "imaging/pixel_ops.h"
#include "imaging/ui/qimage_convert.h"

namespace lumo {

MergeCanvas::MergeCanvas(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MergeCanvas::setImage(const Image& image) {
    if (image.isNull()) {
        shown_ = QImage();
    } else {
        // Reduced once here, so a slider step does not repaint a shot-sized picture.
        const int targetHeight = std::max(1, std::min(height(), image.height()));
        const auto targetWidth = static_cast<int>(
            std::max<std::int64_t>(1, std::int64_t{image.width()} * targetHeight / image.height()));
        shown_ = targetHeight < image.height() && targetWidth <= image.width()
                     ? toQImage(shrinkToBgr(image, targetWidth, targetHeight))
                     : toQImage(image);
    }
    update();
}

void MergeCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (shown_.isNull() || shown_.height() == 0) {
        return;
    }
    const int h = height();
    const int w = static_cast<int>(std::int64_t{shown_.width()} * h / shown_.height());
    painter.drawImage(QRect((width() - w) / 2, 0, w, h), shown_);
}

}  // namespace lumo
