/*
 * Builds the enhance page: four slider fields (brightness, contrast, gamma, sharpness) above the
 * shared Reset/Apply row. A change to any slider emits message() with its code, and the owner
 * reads positions back through the getters and turns them into a chain of edits. reset() restores
 * all four fields.
 */
#include "retouch/ui/enhance_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "retouch/ui/page_buttons.h"
#include "retouch/ui/slider_field.h"

namespace lumo {

EnhancePage::EnhancePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    brightness_ = new SliderField(tr("Brightness"), -255, 255, 51, 0, true, this);
    contrast_ = new SliderField(tr("Contrast"), -100, 100, 20, 0, true, this);
    gamma_ = new SliderField(tr("Gamma"), 5, 200, 20, 100, true, this, 100);
    sharpness_ = new SliderField(tr("Sharpness"), -1000, 1000, 200, 0, true, this);
    // The code counts up from kBrightness in the order of the list below, so that order must match
    // the enum.
    int code = kBrightness;
    for (SliderField* field : {brightness_, contrast_, gamma_, sharpness_}) {
        layout->addWidget(field);
        connect(field, &SliderField::changed, this, [this, code] { emit message(code); });
        ++code;
    }
    const ResetApplyButtons buttons = addResetApplyRow(this, layout);
    reset_ = buttons.reset;
    apply_ = buttons.apply;
    connect(reset_, &QPushButton::clicked, this, [this] { emit message(kReset); });
    connect(apply_, &QPushButton::clicked, this, [this] { emit message(kApply); });
}

int EnhancePage::brightness() const {
    return brightness_->position();
}

int EnhancePage::contrast() const {
    return contrast_->position();
}

int EnhancePage::gammaTimes100() const {
    // Returns the raw position of the gamma field; no scaling is done here.
    return gamma_->position();
}

int EnhancePage::sharpness() const {
    return sharpness_->position();
}

void EnhancePage::reset() {
    // Uses the same four fields, in the same order, as the constructor.
    for (SliderField* field : {brightness_, contrast_, gamma_, sharpness_}) {
        field->reset();
    }
}

}  // namespace lumo
