/*
 * Builds every widget of the scale dialog and stores the pointers the rest of the dialog reads; no
 * signal is connected here. The main panel holds the name combo, the Scale Bar group, the Display
 * switches, the Details toggle, the Pixel Resolution group (hidden at start) and the Apply, OK and
 * Cancel row. A second panel for measuring sits beside it in the same outer layout and also starts
 * hidden. Small helpers create each kind of field with an object name, and the list contents come
 * from ScaleEditor's choice lists and the length unit names.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "annotation/pixel_size.h"
#include "annotation/scale_calibration.h"
#include "annotation/ui/scale_dialog.h"
#include "imaging/ui/qt_text.h"

namespace lumo {
namespace {

// One entry per length unit in index order, so a combo index equals the record's unit number that
// showRecord selects.
QComboBox* unitChoice(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < kLengthUnitCount; ++i) {
        box->addItem(QString::fromLatin1(lengthUnitName(i)));
    }
    return box;
}

QComboBox* editableChoice(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // NoInsert keeps typed text out of the list; the text goes only to the editor rule.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Typing "10" must not complete to "100" from the list.
    box->setCompleter(nullptr);
    return box;
}

QLineEdit* field(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A right-aligned label with a minimum width, for numbers the dialog shows but never takes as
// input.
QLabel* value(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter never presses a button here: it moves the focus to Apply.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

void CKroScaleDialog::buildLayout() {
    auto* outer = new QVBoxLayout(this);
    // SetFixedSize makes the window follow its contents, so showing the resolution group or
    // swapping panels grows or shrinks it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    main_ = new QWidget(this);
    auto* layout = new QVBoxLayout(main_);
    // No inner margins, since the outer layout already has its own.
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(main_);

    auto* nameRow = new QHBoxLayout;
    name_ = editableChoice(main_, "scaleName");
    name_->setMinimumWidth(220);
    nameRow->addWidget(new QLabel(QStringLiteral("Scale :"), main_));
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);

    auto* bar = new QGroupBox(QStringLiteral("Scale Bar"), main_);
    auto* barGrid = new QGridLayout(bar);
    direction_ = new QComboBox(bar);
    direction_->setObjectName(QStringLiteral("direction"));
    direction_->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    barLength_ = field(bar, "barLength");
    barUnit_ = unitChoice(bar, "barUnit");
    barWidth_ = editableChoice(bar, "barWidth");
    // The combo stays editable, so a width not on the list can still be typed.
    for (int w : ScaleEditor::barWidthChoices()) {
        barWidth_->addItem(toQString(scaleListText(w)));
    }
    divisions_ = new QComboBox(bar);
    divisions_->setObjectName(QStringLiteral("divisions"));
    for (int d : ScaleEditor::divisionChoices()) {
        // The count is also stored as item data, which showRecord looks up with findData and the
        // activated handler reads back.
        divisions_->addItem(toQString(scaleListText(d)), d);
    }
    // Plain buttons; showRecord gives each one a colour swatch icon.
    lineColour_ = button(bar, QStringLiteral("Line :"), "lineColour");
    background_ = new QCheckBox(bar);
    background_->setObjectName(QStringLiteral("background"));
    backColour_ = button(bar, QStringLiteral("Back :"), "backColour");
    barGrid->addWidget(new QLabel(QStringLiteral("Direction :"), bar), 0, 0);
    barGrid->addWidget(direction_, 0, 1, 1, 2);
    barGrid->addWidget(new QLabel(QStringLiteral("Length :"), bar), 1, 0);
    barGrid->addWidget(barLength_, 1, 1);
    barGrid->addWidget(barUnit_, 1, 2);
    barGrid->addWidget(new QLabel(QStringLiteral("Width :"), bar), 2, 0);
    barGrid->addWidget(barWidth_, 2, 1);
    barGrid->addWidget(new QLabel(QStringLiteral("Division :"), bar), 3, 0);
    barGrid->addWidget(divisions_, 3, 1);
    auto* colours = new QHBoxLayout;
    colours->addWidget(lineColour_);
    colours->addStretch(1);
    colours->addWidget(background_);
    colours->addWidget(backColour_);
    // The colour row spans all three grid columns.
    barGrid->addLayout(colours, 4, 0, 1, 3);
    layout->addWidget(bar);

    auto* shown = new QGroupBox(QStringLiteral("Display"), main_);
    auto* shownRow = new QHBoxLayout(shown);
    onLive_ = new QCheckBox(QStringLiteral("Live Image"), shown);
    onLive_->setObjectName(QStringLiteral("onLive"));
    onCaptured_ = new QCheckBox(QStringLiteral("Captured Image"), shown);
    onCaptured_->setObjectName(QStringLiteral("onCaptured"));
    shownRow->addWidget(onLive_);
    shownRow->addWidget(onCaptured_);
    layout->addWidget(shown);

    details_ = button(main_, QStringLiteral("  Details"), "details");
    details_->setCheckable(true);
    layout->addWidget(details_, 0, Qt::AlignLeft);

    resolution_ = new QGroupBox(QStringLiteral("Pixel Resolution"), main_);
    resolution_->setObjectName(QStringLiteral("pixelResolution"));
    auto* res = new QGridLayout(resolution_);
    // The group is parented to the dialog because a button group is not a widget; its ids are the
    // record's method numbers.
    method_ = new QButtonGroup(this);
    const char* methods[] = {"Optical", "Measurement", "Pixel", "None"};
    // Each radio's id equals its index in methods, so 0 is Optical and 3 is None.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(methods[i]), resolution_);
        radio->setObjectName(QStringLiteral("method%1").arg(i));
        method_->addButton(radio, i);
    }
    objective_ = editableChoice(resolution_, "objective");
    // Both magnification lists show decimal texts.
    for (double m : ScaleEditor::objectiveChoices()) {
        objective_->addItem(toQString(scaleDecimalText(m)));
    }
    intermediate_ = editableChoice(resolution_, "intermediate");
    for (double m : ScaleEditor::intermediateChoices()) {
        intermediate_->addItem(toQString(scaleDecimalText(m)));
    }
    res->addWidget(method_->button(0), 0, 0);
    res->addWidget(new QLabel(QStringLiteral("Objective :"), resolution_), 0, 1);
    res->addWidget(objective_, 0, 2);
    res->addWidget(new QLabel(QStringLiteral("Intermediate :"), resolution_), 0, 3);
    res->addWidget(intermediate_, 0, 4);

    measuredLength_ = field(resolution_, "measuredLength");
    measuredUnit_ = unitChoice(resolution_, "measuredUnit");
    measuredFine_ = value(resolution_, "measuredFine");
    measuredQuick_ = value(resolution_, "measuredQuick");
    // The button has an icon but no text, and its tooltip gives its meaning.
    measure_ = button(resolution_, QString(), "measure");
    measure_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    measure_->setToolTip(QStringLiteral("Measure on the captured picture"));
    res->addWidget(method_->button(1), 1, 0);
    res->addWidget(new QLabel(QStringLiteral("Length :"), resolution_), 1, 1);
    res->addWidget(measuredLength_, 1, 2);
    res->addWidget(measuredUnit_, 1, 3);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Fine :"), resolution_));
    counts->addWidget(measuredFine_);
    counts->addWidget(new QLabel(QStringLiteral("Quick :"), resolution_));
    counts->addWidget(measuredQuick_);
    counts->addWidget(measure_);
    // Row 2 spans columns 1-4 and holds the measured fine and quick counts with the measure
    // button.
    res->addLayout(counts, 2, 1, 1, 4);

    givenFine_ = field(resolution_, "givenFine");
    givenQuick_ = field(resolution_, "givenQuick");
    givenLength_ = field(resolution_, "givenLength");
    givenUnit_ = unitChoice(resolution_, "givenUnit");
    res->addWidget(method_->button(2), 3, 0);
    auto* given = new QHBoxLayout;
    given->addWidget(new QLabel(QStringLiteral("Fine :"), resolution_));
    given->addWidget(givenFine_);
    given->addWidget(new QLabel(QStringLiteral("Quick :"), resolution_));
    given->addWidget(givenQuick_);
    res->addLayout(given, 3, 1, 1, 4);
    res->addWidget(new QLabel(QStringLiteral("Length :"), resolution_), 4, 1);
    res->addWidget(givenLength_, 4, 2);
    res->addWidget(givenUnit_, 4, 3);
    // The None radio has no fields of its own.
    res->addWidget(method_->button(3), 5, 0);

    pixelFine_ = value(resolution_, "pixelFine");
    pixelQuick_ = value(resolution_, "pixelQuick");
    pixelFineUnit_ = new QLabel(resolution_);
    pixelFineUnit_->setObjectName(QStringLiteral("pixelFineUnit"));
    pixelQuickUnit_ = new QLabel(resolution_);
    pixelQuickUnit_->setObjectName(QStringLiteral("pixelQuickUnit"));
    auto* pixel = new QHBoxLayout;
    pixel->addWidget(new QLabel(QStringLiteral("1 pixel =  Fine :"), resolution_));
    pixel->addWidget(pixelFine_);
    pixel->addWidget(pixelFineUnit_);
    pixel->addWidget(new QLabel(QStringLiteral("Quick :"), resolution_));
    pixel->addWidget(pixelQuick_);
    pixel->addWidget(pixelQuickUnit_);
    // The pixel-size row spans all five columns.
    res->addLayout(pixel, 6, 0, 1, 5);
    layout->addWidget(resolution_);
    // Hidden at start; toggleDetails shows and hides it.
    resolution_->hide();

    auto* buttons = new QHBoxLayout;
    apply_ = button(main_, QStringLiteral("Apply"), "apply");
    ok_ = button(main_, QStringLiteral("OK"), "ok");
    cancel_ = button(main_, QStringLiteral("Cancel"), "cancel");
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // The measuring panel sits beside main_ in the outer layout; startMeasuring hides main_ and
    // shows this panel, and endMeasuring swaps them back.
    measurePanel_ = new QWidget(this);
    auto* measuring = new QVBoxLayout(measurePanel_);
    measuring->addWidget(
        new QLabel(QStringLiteral("Draw a line over a known length\non the captured picture."),
                   measurePanel_));
    // This OK ends measuring, and like every button made by the helper it has autoDefault off.
    measureOk_ = button(measurePanel_, QStringLiteral("OK"), "measureOk");
    measuring->addWidget(measureOk_, 0, Qt::AlignRight);
    outer->addWidget(measurePanel_);
    measurePanel_->hide();
}

}  // namespace lumo
