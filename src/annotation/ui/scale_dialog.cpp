/*
 * Runs the modeless scale dialog around a ScaleEditor that holds the working copy of the
 * document's calibrations. Each field edit goes through one of the editor's rules, and showRecord
 * then rewrites every field from the editor, so a refused value is replaced by the stored one. The
 * constructor copies the records and the two display switches from the document and remembers the
 * starting selection and switches. apply writes all records, the selection and the switches back
 * and asks the host to redraw the scale bars; cancel restores only the remembered values.
 * Measuring hands the picture to the host, and the dialog shows a small panel until that panel's
 * OK takes the measured line.
 */
#include "annotation/ui/scale_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

#include "annotation/scale_calibration.h"
#include "annotation/scale_input.h"
#include "annotation/ui/qt_ann_painter.h"
#include "document/kro_doc.h"
#include "imaging/ui/qt_text.h"

namespace lumo {
namespace {

// Same packing as refFromColour: red in the low byte, green in the next, blue in the third.
std::uint32_t toColorRef(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// A 16×12 pixmap filled with the colour becomes the button's icon.
void showSwatch(QPushButton* button, std::uint32_t colour) {
    QPixmap swatch(16, 12);
    swatch.fill(colourFromRef(colour));
    button->setIcon(QIcon(swatch));
}

}  // namespace

CKroScaleDialog::CKroScaleDialog(CKroDoc& document, ScaleDialogHost& host, QWidget* parent)
    : QDialog(parent), doc_(document), host_(host) {
    setWindowTitle(QStringLiteral("Scale"));
    setModal(false);
    // Both default answers are parented to the dialog, so the message box and the colour dialog
    // open over it.
    showMessage = [this](const QString& message, const QString& caption) {
        QMessageBox::critical(this, caption, message);
    };
    chooseColour = [this](const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    buildLayout();

    // cancel restores only these three, so records written by an earlier apply stay in the
    // document.
    openedSelect_ = doc_.m_ScaleSelect;
    openedOnLive_ = doc_.m_ScaleOnLive;
    openedOnCaptured_ = doc_.m_ScaleOnCaptured;
    ScaleEditor::Records records;
    for (int i = 0; i < kScaleCalibrations; ++i) {
        records[static_cast<std::size_t>(i)] = doc_.Scale(i);
    }
    // The resize factor comes from the document's save-resize setting: whether resizing is on and
    // which size.
    editor_.open(records, doc_.m_ScaleSelect,
                 saveResizeFactor(doc_.m_ResizeSave == 1, static_cast<int>(doc_.m_ResizeSaveSize)));
    // Entries are added after open and before showRecord, which writes the current name into its
    // entry by index.
    for (int i = 0; i < kScaleCalibrations; ++i) {
        name_->addItem(toQString(records[static_cast<std::size_t>(i)].name));
    }
    onLive_->setChecked(doc_.m_ScaleOnLive != 0);
    onCaptured_->setChecked(doc_.m_ScaleOnCaptured != 0);
    // Recomputed before the first showRecord, so derived texts such as the pixel sizes match the
    // records.
    editor_.recompute();
    showRecord();
    // Connected last, so setting the check boxes and fields above fires no editor rule.
    connectFields();
}

void CKroScaleDialog::connectFields() {
    // activated fires only for a user's pick, not for the setCurrentIndex calls in showRecord.
    connect(name_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        editor_.select(index);
        editor_.recompute();
        showRecord();
    });
    // textEdited, unlike textChanged, ignores setText, so renaming runs only while the user types.
    connect(name_->lineEdit(), &QLineEdit::textEdited, this, &CKroScaleDialog::rename);

    // Text fields are judged on editingFinished, which fires on Enter or on loss of focus; rule is
    // a ScaleEditor setter that returns a message or null.
    auto onEdit = [this](QLineEdit* edit, const char* (ScaleEditor::*rule)(std::string_view)) {
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, rule] { takeText(edit->text(), rule); });
    };
    // An editable combo takes a value both from its line edit and from a list pick; onEdit is
    // captured by reference and used only inside this function.
    auto onEditableChoice = [this, &onEdit](QComboBox* box,
                                            const char* (ScaleEditor::*rule)(std::string_view)) {
        onEdit(box->lineEdit(), rule);
        connect(box, qOverload<int>(&QComboBox::activated), this,
                [this, box, rule](int) { takeText(box->currentText(), rule); });
    };
    onEdit(barLength_, &ScaleEditor::setBarLength);
    onEditableChoice(barWidth_, &ScaleEditor::setBarWidth);
    onEditableChoice(objective_, &ScaleEditor::setObjective);
    onEditableChoice(intermediate_, &ScaleEditor::setIntermediate);
    onEdit(measuredLength_, &ScaleEditor::setMeasuredLength);
    onEdit(givenLength_, &ScaleEditor::setGivenLength);
    onEdit(givenFine_, &ScaleEditor::setGivenFinePixels);
    onEdit(givenQuick_, &ScaleEditor::setGivenQuickPixels);

    // Choice setters take the index and may return a refusal message.
    auto onChoice = [this](QComboBox* box, const char* (ScaleEditor::*set)(int)) {
        connect(box, qOverload<int>(&QComboBox::activated), this,
                [this, set](int index) { takeChoice((editor_.*set)(index)); });
    };
    onChoice(barUnit_, &ScaleEditor::setBarLengthUnit);
    onChoice(measuredUnit_, &ScaleEditor::setMeasuredUnit);
    onChoice(givenUnit_, &ScaleEditor::setGivenUnit);
    connect(method_, &QButtonGroup::idClicked, this,
            [this](int id) { takeChoice(editor_.setMethod(id)); });
    // The direction and divisions setters return nothing to report, so the handler only refreshes.
    connect(direction_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        editor_.setDirection(index);
        showRecord();
    });
    connect(divisions_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        // The list keeps the count in item data, so the picked index is turned into the count it
        // shows.
        editor_.setDivisions(divisions_->itemData(index).toInt());
        showRecord();
    });
    // toggled also fires when showRecord calls setChecked; the showing_ guard keeps that from
    // being written back.
    connect(background_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) {
            editor_.setBackground(on);
            showRecord();
        }
    });
    connect(lineColour_, &QPushButton::clicked, this, [this] { pickColour(false); });
    connect(backColour_, &QPushButton::clicked, this, [this] { pickColour(true); });
    connect(details_, &QPushButton::clicked, this, &CKroScaleDialog::toggleDetails);
    connect(measure_, &QPushButton::clicked, this, &CKroScaleDialog::startMeasuring);
    connect(measureOk_, &QPushButton::clicked, this, &CKroScaleDialog::endMeasuring);
    connect(apply_, &QPushButton::clicked, this, &CKroScaleDialog::apply);
    connect(ok_, &QPushButton::clicked, this, &CKroScaleDialog::applyAndClose);
    connect(cancel_, &QPushButton::clicked, this, &CKroScaleDialog::cancel);
}

void CKroScaleDialog::setResizeChoice(int size) {
    // Sizes 0-2 select the factor of that size; any other value sets 1.0.
    editor_.setResizeFactor(size >= 0 && size <= 2 ? saveResizeFactor(true, size) : 1.0);
    showRecord();
}

void CKroScaleDialog::showRecord() {
    // showing_ stays set for the whole refill, so handlers that still fire return early.
    showing_ = true;
    const ScaleRecord& r = editor_.record();
    {
        // Blocked so the index change is not taken as the user's choice.
        const QSignalBlocker block(name_);
        name_->setItemText(editor_.current(), toQString(r.name));
        name_->setCurrentIndex(editor_.current());
    }
    direction_->setCurrentIndex(r.direction == 1 ? 1 : 0);
    barLength_->setText(toQString(editor_.barLengthText()));
    barUnit_->setCurrentIndex(std::clamp(r.barLengthUnit, 0, kLengthUnitCount - 1));
    barWidth_->setEditText(toQString(editor_.barWidthText()));
    // A count the list does not offer shows as no choice.
    divisions_->setCurrentIndex(divisions_->findData(r.divisions));
    showSwatch(lineColour_, r.lineColour);
    showSwatch(backColour_, r.backgroundColour);
    background_->setChecked(r.backgroundOn != 0);
    backColour_->setEnabled(r.backgroundOn != 0);

    // The method is clamped into the four radio ids, so a record outside them still checks one
    // button.
    if (QAbstractButton* b = method_->button(std::clamp(r.method, 0, 3))) {
        b->setChecked(true);
    }
    objective_->setEditText(toQString(editor_.objectiveText()));
    intermediate_->setEditText(toQString(editor_.intermediateText()));
    measuredLength_->setText(toQString(editor_.measuredLengthText()));
    measuredUnit_->setCurrentIndex(std::clamp(r.measuredLengthUnit, 0, kLengthUnitCount - 1));
    measuredFine_->setText(toQString(editor_.measuredFineText()));
    measuredQuick_->setText(toQString(editor_.measuredQuickText()));
    givenFine_->setText(toQString(editor_.givenFineText()));
    givenQuick_->setText(toQString(editor_.givenQuickText()));
    givenLength_->setText(toQString(editor_.givenLengthText()));
    givenUnit_->setCurrentIndex(std::clamp(r.givenLengthUnit, 0, kLengthUnitCount - 1));
    const PixelSizeTexts pixel = editor_.pixelTexts();
    pixelFine_->setText(toQString(pixel.fine));
    pixelQuick_->setText(toQString(pixel.quick));
    pixelFineUnit_->setText(toQString(pixel.unit));
    pixelQuickUnit_->setText(toQString(pixel.unit));

    // Method 0 is optical, 1 measured and 2 given pixels; 3 enables none of the inputs.
    const bool optical = r.method == 0;
    const bool measured = r.method == 1;
    const bool given = r.method == 2;
    objective_->setEnabled(optical);
    intermediate_->setEnabled(optical);
    measuredLength_->setEnabled(measured);
    // The measured-length unit is also the unit an optical calibration is shown in.
    measuredUnit_->setEnabled(optical || measured);
    measure_->setEnabled(measured);
    givenFine_->setEnabled(given);
    givenQuick_->setEnabled(given);
    givenLength_->setEnabled(given);
    givenUnit_->setEnabled(given);
    showing_ = false;
}

void CKroScaleDialog::report(const char* message, const char* caption) {
    // While the message box is up, focus leaving a field fires editingFinished; takeText sees
    // reporting_ and ignores it.
    reporting_ = true;
    showMessage(QString::fromLatin1(message), QString::fromLatin1(caption));
    reporting_ = false;
}

void CKroScaleDialog::takeText(const QString& value,
                               const char* (ScaleEditor::*rule)(std::string_view)) {
    // Both guards stop the method from running a rule again: one for showRecord's own setText
    // calls, one for focus moves around a message box.
    if (showing_ || reporting_) {
        return;
    }
    if (const char* message = (editor_.*rule)(value.toStdString())) {
        report(message, scale_message::kCaptionError);
    }
    // The refill runs whether the value was taken or refused, so a refused value is replaced by
    // the stored one.
    showRecord();
}

void CKroScaleDialog::takeChoice(const char* message) {
    // The editor call has already run by now; only showRecord's own activity is ignored here.
    if (showing_) {
        return;
    }
    if (message != nullptr) {
        report(message, scale_message::kCaptionError);
    }
    showRecord();
}

void CKroScaleDialog::rename(const QString& name) {
    if (const char* problem = editor_.rename(name.toStdString())) {
        // Refused as typed, so no name that would break its setting text gets stored.
        const int cursor = name_->lineEdit()->cursorPosition();
        report(problem, scale_message::kCaptionError);
        name_->lineEdit()->setText(toQString(editor_.record().name));
        name_->lineEdit()->setCursorPosition(std::max(0, cursor - 1));
        return;
    }
    // Only the list entry's text changes; blocking keeps the edit from being taken as a selection.
    const QSignalBlocker block(name_);
    name_->setItemText(editor_.current(), name);
}

void CKroScaleDialog::pickColour(bool background) {
    const ScaleRecord& r = editor_.record();
    // The back button is disabled while the background is off, and this guard ignores any call
    // that still arrives.
    if (background && r.backgroundOn == 0) {
        return;
    }
    const auto chosen = chooseColour(colourFromRef(background ? r.backgroundColour : r.lineColour));
    // A cancelled choice leaves the record unchanged.
    if (!chosen) {
        return;
    }
    if (background) {
        editor_.setBackgroundColour(toColorRef(*chosen));
    } else {
        editor_.setLineColour(toColorRef(*chosen));
    }
    showRecord();
}

void CKroScaleDialog::apply() {
    // Apply, OK and Cancel do nothing while measuring; only the measuring panel's OK ends that
    // state.
    if (measuring_) {
        return;
    }
    // Recomputed first, so derived values are stored along with the records.
    editor_.recompute();
    doc_.m_ScaleOnCaptured = onCaptured_->isChecked() ? 1 : 0;
    doc_.m_ScaleOnLive = onLive_->isChecked() ? 1 : 0;
    for (int i = 0; i < kScaleCalibrations; ++i) {
        doc_.SetScale(i, editor_.records()[static_cast<std::size_t>(i)]);
    }
    doc_.m_ScaleSelect = editor_.current();
    showRecord();
    // The bars are redrawn only after every record, the selection and the switches are in the
    // document.
    host_.redrawScaleBars();
}

void CKroScaleDialog::applyAndClose() {
    if (measuring_) {
        return;
    }
    apply();
    // done rather than accept, since apply has already stored everything.
    done(QDialog::Accepted);
}

void CKroScaleDialog::cancel() {
    if (measuring_) {
        return;
    }
    // Records written by an earlier apply stay; only the selection and the two switches go back.
    doc_.m_ScaleSelect = openedSelect_;
    doc_.m_ScaleOnLive = openedOnLive_;
    doc_.m_ScaleOnCaptured = openedOnCaptured_;
    host_.redrawScaleBars();
    done(QDialog::Rejected);
}

void CKroScaleDialog::reject() {
    cancel();
}

void CKroScaleDialog::closeEvent(QCloseEvent* event) {
    // The close event itself is ignored, and cancel's done hides the dialog; while measuring,
    // cancel returns early and the dialog stays open.
    event->ignore();
    cancel();
}

void CKroScaleDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Enter and Escape neither accept nor reject: they move focus to Apply, which ends an
            // edit in progress through editingFinished.
            if (!measuring_) {
                apply_->setFocus(Qt::OtherFocusReason);
            }
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void CKroScaleDialog::toggleDetails() {
    expanded_ = !expanded_;
    resolution_->setVisible(expanded_);
    details_->setChecked(expanded_);
}

void CKroScaleDialog::startMeasuring() {
    if (measuring_) {
        return;
    }
    // Without a captured picture a caution is shown and nothing changes; a method other than
    // measured returns without a message.
    if (!host_.hasCapturedPicture()) {
        report(scale_message::kNoImage, scale_message::kCaptionCaution);
        return;
    }
    if (editor_.record().method != 1) {
        return;
    }
    measuring_ = true;
    // The position is saved so endMeasuring can move the dialog back.
    placeBeforeMeasuring_ = pos();
    setWindowTitle(QStringLiteral("Measuring Pixels"));
    main_->hide();
    measurePanel_->show();
    // Out of the way of the picture, towards the lower right.
    move(placeBeforeMeasuring_ + QPoint(630, 320));
    // The host starts its measurement only after the dialog has swapped panels and moved.
    host_.startMeasuring();
}

void CKroScaleDialog::endMeasuring() {
    if (!measuring_) {
        return;
    }
    // The host is asked first; its answer is empty when no line was drawn.
    const std::optional<MeasuredLine> line = host_.finishMeasuring();
    measuring_ = false;
    measurePanel_->hide();
    main_->show();
    setWindowTitle(QStringLiteral("Scale"));
    move(placeBeforeMeasuring_);
    // With no line, a length of 0 on the fine picture goes to the editor, and any message it
    // returns is shown.
    const char* message = line ? editor_.setMeasuredLine(line->length, line->finePicture)
                               : editor_.setMeasuredLine(0, true);
    if (message != nullptr) {
        report(message, scale_message::kCaptionError);
    }
    showRecord();
}

}  // namespace lumo
