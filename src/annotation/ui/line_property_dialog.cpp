/*
 * Builds the line tools' property dialog around a copy of the given properties. The constructor
 * fills a width list, an arrow-style list and a colour button from that copy. On OK, accept checks
 * the width first: a refused width stores nothing and keeps the dialog open, otherwise width,
 * arrow style (only when its row is shown) and colour replace the copy's values.
 */
#include "annotation/ui/line_property_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include "annotation/tool_defaults.h"
#include "annotation/ui/qt_ann_painter.h"

namespace lumo {

CKroAnnoLineSet::CKroAnnoLineSet(int mode, const AnnProperties& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    static const char* const kCaptions[3] = {"Straight line Setting", "Polyline Setting",
                                             "Free Hand Setting"};
    // A mode outside 0 to 2 falls back to the straight-line caption, so the index never leaves the
    // three-entry table.
    setWindowTitle(QString::fromLatin1(kCaptions[mode >= 0 && mode <= 2 ? mode : 0]));
    auto* form = new QFormLayout(this);
    width_ = makeWidthCombo(values.lineWidth, this);
    form->addRow(QStringLiteral("Width :"), width_);
    styleLabel_ = new QLabel(QStringLiteral("Style  :"), this);
    arrows_ = makeArrowCombo(values.lineStyle, this);
    form->addRow(styleLabel_, arrows_);
    colour_ = new AnnColourButton(this);
    colour_->setColour(colourFromRef(values.lineColour));
    form->addRow(QStringLiteral("Color :"), colour_);
    // Only mode 0 offers an arrow style, and hiding the row here is also what stops accept from
    // storing its index.
    if (mode != 0) {
        styleLabel_->hide();
        arrows_->hide();
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty answer from askColour leaves the colour shown on the button unchanged.
    connect(colour_, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(colour_->colour(), this)) {
            colour_->setColour(*c);
        }
    });
}

void CKroAnnoLineSet::accept() {
    const int width = parseLineWidth(width_->currentText().toStdString());
    // A refused width is reported through showRefusal and returns before any field of values_
    // changes.
    if (!isSupportedLineWidth(width)) {
        refuseLineWidth(this, showRefusal);
        return;
    }
    values_.lineWidth = width;
    // isVisibleTo(this) ignores whether the dialog itself is on screen, so it is false exactly for
    // the modes that hid the arrow row.
    if (arrows_->isVisibleTo(this)) {
        values_.lineStyle = arrows_->currentIndex();
    }
    values_.lineColour = refFromColour(colour_->colour());
    QDialog::accept();
}

}  // namespace lumo
