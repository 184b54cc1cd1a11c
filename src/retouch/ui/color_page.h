/*
 * Declares the colour page, its Message codes, its value getters and its field accessors.
 */
#pragma once

#include <QWidget>

class QPushButton;

namespace lumo {

class SliderField;

// "Color": hue, saturation, intensity and the three colour-balance sliders.
class ColorPage : public QWidget {
    Q_OBJECT

public:
    // kHue..kYellowBlue must stay consecutive and in fields_ order, because the page builds each
    // code as kHue + index.
    enum Message {
        kHue = 1,
        kSaturation,
        kIntensity,
        kCyanRed,
        kMagentaGreen,
        kYellowBlue,
        kReset,
        kApply
    };

    explicit ColorPage(QWidget* parent = nullptr);

    int hue() const;
    int saturation() const;
    int intensity() const;
    int cyanRed() const;
    int magentaGreen() const;
    int yellowBlue() const;
    void reset();

    SliderField* hueField() const { return fields_[0]; }
    SliderField* saturationField() const { return fields_[1]; }
    SliderField* intensityField() const { return fields_[2]; }
    SliderField* cyanRedField() const { return fields_[3]; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* resetButton() const { return reset_; }

signals:
    void message(int what);

private:
    // Indexes 0..5 are hue, saturation, intensity, cyan-red, magenta-green and yellow-blue.
    SliderField* fields_[6];
    QPushButton* reset_;
    QPushButton* apply_;
};

}  // namespace lumo
