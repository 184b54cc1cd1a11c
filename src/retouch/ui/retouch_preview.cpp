#include "retouch/ui/retouch_preview.h"

#include <QMouseEvent>
#include <QPainter>

#include "imaging/ui/qimage_convert.h"

namespace lumo {

RetouchPreview::RetouchPreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPreviewWidth, kPreviewHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMouseTracking(true);
}

void RetouchPreview::setPicture(const Image& picture) {
    shown_ = toQImage(picture);
    update();
}

void RetouchPreview::setViewRect(const PreviewRect& rect) {
    view_ = rect;
    update();
}

void RetouchPreview::setBand(const PreviewRect& band, bool shown) {
    band_ = band;
    bandShown_ = shown;
    update();
}

void RetouchPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF view(view_.left, view_.top, view_.width, view_.height);
    painter.setClipRect(view);
    painter.drawImage(QPointF(0, 0), shown_);
    painter.setClipping(false);
    if (bandShown_) {
        // Drawn inverted so it shows on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawRect(QRectF(band_.left, band_.top, band_.width, band_.height));
    }
}

void RetouchPreview::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().x(), event->position().y(), event->button() == Qt::RightButton);
}

void RetouchPreview::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().x(), event->position().y());
}

void RetouchPreview::mouseReleaseEvent(QMouseEvent*) {
    emit released();
}

}  // namespace lumo
