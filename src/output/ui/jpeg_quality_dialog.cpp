/*
 * Asks for a JPEG quality with three exclusive radio buttons in one group box, Fine, Normal and
 * Basic as 0, 1 and 2, preset from a clamped value and read back by choice().
 */
#include "output/ui/jpeg_quality_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumo {

// Anything outside 0-2 becomes 0: 5 and -1 give 0, 2 stays 2.
int clampJpegQualityChoice(int choice) {
    return choice >= 0 && choice <= 2 ? choice : 0;
}

CKroJpegQuality::CKroJpegQuality(int preset, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Jpeg Quality"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    const char* labels[3] = {"Fine", "Normal", "Basic"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QRadioButton(QString::fromLatin1(labels[i]), group);
        groupLayout->addWidget(buttons_[i]);
    }
    // The clamp keeps the preset a valid index into buttons_.
    buttons_[clampJpegQualityChoice(preset)]->setChecked(true);
    layout->addWidget(group);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

int CKroJpegQuality::choice() const {
    for (int i = 0; i < 3; ++i) {
        if (buttons_[i]->isChecked()) {
            return i;
        }
    }
    // One button is checked from construction and the group keeps them exclusive; 0 is only a
    // fallback.
    return 0;
}

}  // namespace lumo
