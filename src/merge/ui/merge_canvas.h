#pragma once

#include <QImage>
#include <QWidget>

#include "imaging/image.h"

namespace lumo {

// A picture drawn at the widget's height, its width in proportion, centred on the button face.
class MergeCanvas : public QWidget {
    Q_OBJECT

public:
    explicit MergeCanvas(QWidget* parent = nullptr);

    // Takes a display copy reduced to the widget's height; the picture itself is not kept.
    void setImage(const Image& image);
    const QImage& shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};

}  // namespace lumo
