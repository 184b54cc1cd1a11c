/*
 * Paints one strip entry and reports mouse presses with its fixed position. State changes repaint
 * only through update. paintEvent draws the whole rectangle itself: a border in borderColor, the
 * inner area in the window colour, the picture fitted inside and, while the entry is current, a
 * highlight bar.
 */
#include "library/ui/thumbnail_preview.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumo {

namespace {
constexpr int kBorder = 2;
}

ThumbnailPreview::ThumbnailPreview(int position, QWidget* parent)
    : QWidget(parent), m_position(position) {
    // Every pixel is painted in paintEvent, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ThumbnailPreview::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void ThumbnailPreview::clearPicture() {
    // An emptied preview is neither current nor checked.
    m_current = false;
    m_picture = QImage();
    m_checked = false;
    update();
}

void ThumbnailPreview::setChecked(bool checked) {
    if (m_checked != checked) {
        m_checked = checked;
        update();
    }
}

QColor ThumbnailPreview::borderColor() const {
    return m_checked ? QColor(255, 0, 0) : palette().color(QPalette::Button);
}

void ThumbnailPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), borderColor());
    const QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    painter.fillRect(inner, palette().color(QPalette::Window));
    if (m_picture.isNull()) {
        return;
    }
    // Fit centred, keeping the picture's proportions.
    QSize size = m_picture.size();
    size.scale(inner.size(), Qt::KeepAspectRatio);
    // Example: a 160×120 picture in a 96×96 inner area scales to 96×72 and moves down (96−72)/2 =
    // 12 pixels.
    const QRect target(inner.x() + (inner.width() - size.width()) / 2,
                       inner.y() + (inner.height() - size.height()) / 2, size.width(),
                       size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
    if (m_current) {
        // A 4-pixel bar along the bottom of the inner area, drawn over the picture.
        painter.fillRect(QRect(inner.left(), inner.bottom() - 3, inner.width(), 4),
                         palette().color(QPalette::Highlight));
    }
}

void ThumbnailPreview::setCurrent(bool current) {
    if (current != m_current) {
        m_current = current;
        update();
    }
}

void ThumbnailPreview::mousePressEvent(QMouseEvent* event) {
    emit pressed(m_position, event->button(), event->modifiers(), event->globalPosition().toPoint(),
                 event->timestamp());
    // Accepted so the press does not also reach the parent view.
    event->accept();
}

void ThumbnailPreview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked(m_position, event->timestamp());
    }
    event->accept();
}

}  // namespace lumo
