#pragma once

#include <QImage>
#include <QWidget>

#include "imaging/image.h"
#include "retouch/preview_geometry.h"

namespace lumo {

// The retouch preview: 686 x 512, the working picture drawn from the top-left corner at the
// preview scale, only its view rectangle painted (a pending crop shows just the crop), and
// the selection band over it.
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
    QImage shown_;
    double zoom_ = 100.0;
    PreviewRect view_;
    PreviewRect band_;
    bool bandShown_ = false;
};

}  // namespace lumo
