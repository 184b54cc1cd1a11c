/*
 * Draws the working picture on a white background and reports mouse positions in preview units.
 * fit() is shared by painting and by mouse mapping, so what is drawn and the positions reported
 * always agree, whether the whole picture or an enlarged view rectangle is shown.
 */
#include "retouch/ui/retouch_preview.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "imaging/ui/qimage_convert.h"

namespace lumo {

RetouchPreview::RetouchPreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPreviewWidth, kPreviewHeight);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without a button held, moves are still reported.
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

// Identity when the view covers the whole picture or is empty. Otherwise each point is shifted so
// the view's top-left becomes the origin, then scaled by the smaller ratio so the whole view fits.
// Example: a 686x512 widget and a 343x128 view at (100,50) give k = min(2,4) = 2, so (100,50) maps
// to (0,0) and (443,178) maps to (686,256).
QTransform RetouchPreview::fit() const {
    const bool whole = view_.left <= 0 && view_.top <= 0 && view_.width >= shown_.width() &&
                       view_.height >= shown_.height();
    if (whole || view_.width <= 0 || view_.height <= 0) {
        return {};
    }
    const double k = std::min(width() / view_.width, height() / view_.height);
    return QTransform::fromScale(k, k).translate(-view_.left, -view_.top);
}

QPointF RetouchPreview::toWidget(QPointF preview) const {
    return fit().map(preview);
}

QPointF RetouchPreview::fromWidget(QPointF widget) const {
    // The transform is a positive scale plus a shift, so it can always be inverted.
    return fit().inverted().map(widget);
}

void RetouchPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setTransform(fit());
    // An enlarged part is drawn smooth; the whole picture is already at preview size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !fit().isIdentity());
    const QRectF view(view_.left, view_.top, view_.width, view_.height);
    // The clip is in preview units, so only the view rectangle of the picture is drawn.
    painter.setClipRect(view);
    painter.drawImage(QPointF(0, 0), shown_);
    // The band is drawn without the clip, so any part of it outside the view still shows.
    painter.setClipping(false);
    if (bandShown_) {
        // Drawn inverted so it shows on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white);
        pen.setStyle(Qt::DashLine);
        // The cosmetic pen keeps the band one pixel wide under the enlarging transform.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawRect(QRectF(band_.left, band_.top, band_.width, band_.height));
    }
}

void RetouchPreview::mousePressEvent(QMouseEvent* event) {
    const QPointF at = fromWidget(event->position());
    emit pressed(at.x(), at.y(), event->button() == Qt::RightButton);
}

void RetouchPreview::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = fromWidget(event->position());
    emit moved(at.x(), at.y());
}

// The release signal carries no position.
void RetouchPreview::mouseReleaseEvent(QMouseEvent*) {
    emit released();
}

}  // namespace lumo
