/*
 * Declares the enhance page, its Message codes, its value getters and its field accessors.
 */
#pragma once

#include <QWidget>

class QPushButton;

namespace lumo {

class SliderField;

// "Enhance": brightness, contrast, gamma and sharpness.
class EnhancePage : public QWidget {
    Q_OBJECT

public:
    // kBrightness..kSharpness are assigned by counting through the fields in order, so inserting a
    // code between them shifts the rest.
    enum Message { kBrightness = 1, kContrast, kGamma, kSharpness, kReset, kApply };

    explicit EnhancePage(QWidget* parent = nullptr);

    int brightness() const;
    int contrast() const;
    int gammaTimes100() const;
    int sharpness() const;
    void reset();

    SliderField* brightnessField() const { return brightness_; }
    SliderField* contrastField() const { return contrast_; }
    SliderField* gammaField() const { return gamma_; }
    SliderField* sharpnessField() const { return sharpness_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* resetButton() const { return reset_; }

signals:
    void message(int what);

private:
    // Children of the page; Qt deletes them with it.
    SliderField* brightness_;
    SliderField* contrast_;
    SliderField* gamma_;
    SliderField* sharpness_;
    QPushButton* reset_;
    QPushButton* apply_;
};

}  // namespace lumo
