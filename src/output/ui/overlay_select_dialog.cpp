/*
 * Asks which overlays go into a saved picture with two check boxes, each enabled only when its
 * overlay exists. selection() folds the accepted state and the enabled, checked boxes into bits: 1
 * for annotations, 2 for the scale bar.
 */
#include "output/ui/overlay_select_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace lumo {

CKroOverlaySelect::CKroOverlaySelect(bool annotationsExist, bool scaleBarExists, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Overlay Select"));
    auto* layout = new QVBoxLayout(this);
    annotation_ = new QCheckBox(QStringLiteral("Annotation"), this);
    scale_ = new QCheckBox(QStringLiteral("Scale"), this);
    // A box for an overlay that does not exist stays disabled.
    annotation_->setEnabled(annotationsExist);
    scale_->setEnabled(scaleBarExists);
    layout->addWidget(annotation_);
    layout->addWidget(scale_);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
}

int CKroOverlaySelect::selection() const {
    // Before the dialog is accepted, or after Cancel, nothing is selected.
    if (result() != QDialog::Accepted) {
        return 0;
    }
    // A disabled box counts as unchecked even if it was checked.
    const bool a = annotation_->isEnabled() && annotation_->isChecked();
    const bool s = scale_->isEnabled() && scale_->isChecked();
    // Both boxes give 1 | 2 = 3, only the scale bar gives 2.
    return (a ? 1 : 0) | (s ? 2 : 0);
}

}  // namespace lumo
