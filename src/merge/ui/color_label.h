#pragma once

#include <QWidget>

#include "imaging/hls_color.h"

namespace lumo {

// A colour swatch or a hue strip (one hue per pixel column).
class ColorLabel : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Swatch, HueStrip, HueStripWhiteStart, White };

    explicit ColorLabel(Kind kind = Kind::Swatch, QWidget* parent = nullptr);

    void setKind(Kind kind);
    Kind kind() const { return kind_; }
    // The swatch's colour (grey 128 until set).
    void setColor(Rgb colour);
    Rgb color() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    Rgb colour_{128, 128, 128};
};

}  // namespace lumo
