#pragma once

#include <QImage>
#include <QTransform>
#include <QWidget>

#include "imaging/image.h"
#include "retouch/preview_geometry.h"

namespace lumo {

// The retouch preview: 686 x 512, the working picture drawn from the top-left corner at the
// preview scale, and the selection band over it. A view rectangle smaller than the picture (a
// pending crop) is shown alone, enlarged to fill the preview; positions the preview reports
// stay in preview units of the whole picture.
class RetouchPreview : public QWidget {
    Q_OBJECT

public:
    explicit RetouchPreview(QWidget* parent = nullptr);

    // The working picture, already at preview size.
    void setPicture(const Image& picture);
    const QImage& shown() const { return shown_; }
    // The preview's zoom in percent (preview scale x 100).
    void setZoom(double percent) { zoom_ = percent; }
    double zoom() const { return zoom_; }
    void setViewRect(const PreviewRect& rect);
    const PreviewRect& viewRect() const { return view_; }
    void setBand(const PreviewRect& band, bool shown);
    // Widget position of a point in preview units (the identity unless a part is shown).
    QPointF toWidget(QPointF preview) const;

signals:
    void pressed(double x, double y, bool rightButton);
    void moved(double x, double y);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Preview units to widget pixels: the view rectangle fitted into the widget.
    QTransform fit() const;
    QPointF fromWidget(QPointF widget) const;

    QImage shown_;
    double zoom_ = 100.0;
    PreviewRect view_;
    PreviewRect band_;
    bool bandShown_ = false;
};

}  // namespace lumo
