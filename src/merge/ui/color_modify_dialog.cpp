/*
 * Modify Color dialog on the shared hue dialog. It opens on the given name and the hue of the
 * given colour. Modify and Delete both validate the fields with no name length limit before
 * closing accepted, and Delete also raises its flag.
 */
#include "merge/ui/color_modify_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "merge/ui/color_label.h"

namespace lumo {

ColorModifyDialog::ColorModifyDialog(const QString& name, Rgb colour, bool mayDelete, bool fixed,
                                     const std::string& tablePath, QWidget* parent)
    : HueDialog(QStringLiteral("Modify Color"), QStringLiteral("Modify"), tablePath, parent),
      deleteButton_(new QPushButton(QStringLiteral("Delete"), this)),
      given_(colour),
      grey_(rgbToHls(colour).saturation == 0) {
    deleteButton_->setAutoDefault(false);
    deleteButton_->setEnabled(mayDelete);
    buttonRow_->addWidget(deleteButton_);
    nameEdit_->setText(name);
    showHue(rgbToHls(colour).hue);
    swatch_->setColor(colour);
    // A colour with zero saturation counts as grey: its strip turns white and its exact given
    // colour is returned on close.
    if (grey_) {
        strip_->setKind(ColorLabel::Kind::White);
    }
    // A grey or fixed colour locks every hue control, so only the name can change.
    const bool hueLocked = grey_ || fixed;
    for (QWidget* w : std::initializer_list<QWidget*>{slider_, strip_, hueEdit_, listButton_}) {
        w->setEnabled(!hueLocked);
    }
    connect(okButton_, &QPushButton::clicked, this, &ColorModifyDialog::confirm);
    connect(deleteButton_, &QPushButton::clicked, this, &ColorModifyDialog::requestDelete);
}

void ColorModifyDialog::confirm() {
    if (!takeFields(0)) {
        return;
    }
    colour_ = grey_ ? given_ : hueColor(hue_);
    accept();
}

void ColorModifyDialog::requestDelete() {
    deleteRequested_ = true;
    // The flag is lowered again when the fields are refused, so a later Modify is not read as a
    // delete.
    if (!takeFields(0)) {
        deleteRequested_ = false;
        return;
    }
    colour_ = grey_ ? given_ : hueColor(hue_);
    accept();
}

}  // namespace lumo
