/*
 * Builds the box tools' dialog on a form layout from a copy of the given properties. The colour
 * handler and accept write into that copy, and values() reads it after the dialog closes.
 */
#include "annotation/ui/box_property_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>

#include "annotation/tool_defaults.h"
#include "annotation/ui/qt_ann_painter.h"

namespace lumo {

CKroAnnoRectSet::CKroAnnoRectSet(int mode, const AnnProperties& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    static const char* const kCaptions[3] = {"Rectangle Setting", "Ellipse Setting",
                                             "Polygon Setting"};
    // Modes outside 0-2 fall back to the rectangle caption and checkbox label.
    const int m = mode >= 0 && mode <= 2 ? mode : 0;
    setWindowTitle(QString::fromLatin1(kCaptions[m]));
    auto* form = new QFormLayout(this);
    width_ = makeWidthCombo(values.lineWidth, this);
    form->addRow(QStringLiteral("Width :"), width_);
    colour_ = new AnnColourButton(this);
    // The button shows the fill colour; the line colour is the second one.
    colour_->setColour(colourFromRef(values.fillColour));
    form->addRow(QStringLiteral("Color :"), colour_);
    square_ = new QCheckBox(m == 1 ? QStringLiteral("Circle") : QStringLiteral("Square"), this);
    square_->setObjectName(QStringLiteral("squareBox"));
    square_->setChecked(values.square);
    // Polygon mode hides the square box, but accept still copies its state, which stays
    // values.square.
    square_->setVisible(m != 2);
    form->addRow(square_);
    fill_ = new QCheckBox(QStringLiteral("Fill"), this);
    fill_->setObjectName(QStringLiteral("fillBox"));
    fill_->setChecked(values.fill);
    form->addRow(fill_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(colour_, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(colour_->colour(), this)) {
            colour_->setColour(*c);
            // Both colours take the choice; a cancelled question returns empty and changes
            // neither.
            values_.fillColour = refFromColour(*c);
            values_.lineColour = values_.fillColour;
        }
    });
}

void CKroAnnoRectSet::accept() {
    // A refused width keeps the dialog open and commits nothing. Only a width of 1 to 100 stores
    // width, square and fill and closes the dialog.
    const int width = parseLineWidth(width_->currentText().toStdString());
    if (!isSupportedLineWidth(width)) {
        refuseLineWidth(this, showRefusal);
        return;
    }
    values_.lineWidth = width;
    values_.square = square_->isChecked();
    values_.fill = fill_->isChecked();
    QDialog::accept();
}

}  // namespace lumo
