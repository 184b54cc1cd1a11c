/*
 * Add Color dialog on the shared hue dialog. It opens on a placeholder name and hue 80, and OK
 * closes accepted only after takeFields accepts a name of at most 30 characters; it then stores
 * the colour of the accepted hue.
 */
#include "merge/ui/color_add_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "merge/ui/color_label.h"

namespace lumo {

ColorAddDialog::ColorAddDialog(const std::string& tablePath, QWidget* parent)
    : HueDialog(QStringLiteral("Add Color"), QStringLiteral("OK"), tablePath, parent) {
    nameEdit_->setMaxLength(kMaxNameLength);
    nameEdit_->setText(QStringLiteral("NewColorName"));
    showHue(80);
    connect(okButton_, &QPushButton::clicked, this, &ColorAddDialog::confirm);
}

void ColorAddDialog::confirm() {
    if (!takeFields(kMaxNameLength)) {
        return;
    }
    colour_ = hueColor(hue_);
    accept();
}

}  // namespace lumo
