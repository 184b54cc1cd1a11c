/*
 * Builds the colour page: six slider fields (hue, saturation, intensity and three balance axes)
 * above the shared Reset/Apply row. A change to any slider emits message() with that slider's
 * code, and the owner reads the current values back through the getters. reset() returns every
 * field to its default.
 */
#include "retouch/ui/color_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "retouch/ui/page_buttons.h"
#include "retouch/ui/slider_field.h"

namespace lumo {

ColorPage::ColorPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    fields_[0] = new SliderField(tr("Hue"), -180, 180, 36, 0, true, this);
    fields_[1] = new SliderField(tr("Saturation"), -100, 100, 20, 0, true, this);
    fields_[2] = new SliderField(tr("Intensity"), -100, 100, 20, 0, true, this);
    fields_[3] = new SliderField(tr("C - R"), -100, 100, 20, 0, false, this);
    fields_[4] = new SliderField(tr("M - G"), -100, 100, 20, 0, false, this);
    fields_[5] = new SliderField(tr("Y - B"), -100, 100, 20, 0, false, this);
    // The loop gives field i the code kHue + i, so fields_ must stay in the same order as the enum
    // from kHue to kYellowBlue.
    for (int i = 0; i < 6; ++i) {
        layout->addWidget(fields_[i]);
        connect(fields_[i], &SliderField::changed, this, [this, i] { emit message(kHue + i); });
    }
    const ResetApplyButtons buttons = addResetApplyRow(this, layout);
    reset_ = buttons.reset;
    apply_ = buttons.apply;
    connect(reset_, &QPushButton::clicked, this, [this] { emit message(kReset); });
    connect(apply_, &QPushButton::clicked, this, [this] { emit message(kApply); });
}

int ColorPage::hue() const {
    // Each getter returns its field's position without conversion; the dialog multiplies
    // saturation by 10 itself.
    return fields_[0]->position();
}

int ColorPage::saturation() const {
    return fields_[1]->position();
}

int ColorPage::intensity() const {
    return fields_[2]->position();
}

int ColorPage::cyanRed() const {
    return fields_[3]->position();
}

int ColorPage::magentaGreen() const {
    return fields_[4]->position();
}

int ColorPage::yellowBlue() const {
    return fields_[5]->position();
}

void ColorPage::reset() {
    // Resets all six fields, including the three balance axes, which have no accessors.
    for (SliderField* field : fields_) {
        field->reset();
    }
}

}  // namespace lumo
