/*
 * Builds the Maintenance dialog's fixed-geometry controls and turns each control's command into a
 * change to the document's ExposureTable. After each change the boxes, the list and the control
 * panel are shown again from the table. Every command first checks whether the frame is busy, and
 * if so does nothing, or, for the unit and set choices, only shows the table's values again. Text
 * boxes carry an "edited" property that is set by typing and cleared whenever the window writes
 * them, so Apply and TakeBackEditedBoxes pass on only what the user typed. The black balance hands
 * its measurement to the frame and finishes through a callback guarded by a QPointer.
 */
#include "app/ui/maintenance_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/control_panel_logic.h"
#include "app/frame_services.h"
#include "app/maintenance_edits.h"
#include "app/scene_level.h"
#include "app/ui/control_panel.h"
#include "app/ui/fraction_number_edit.h"
#include "base/frame_sizes.h"
#include "document/kro_doc.h"
#include "document/message_strings.h"

namespace lumo {
namespace {

// Ids passed to messageString for the window's message boxes.
constexpr int kMsgBlackBalanceCaution = 62609;
constexpr int kMsgMaximumTime = 62610;
constexpr int kMsgInvalidParameters = 62611;
constexpr int kMsgMinimumTime = 62612;
constexpr int kMsgSameEffect = 62613;
constexpr int kMsgDuplicates = 62614;

// Whether the user has typed into a box since the window last filled it.
const char* const kEdited = "lumoEdited";

// Message texts may carry CRLF line ends; they become plain LF before they reach a Qt box.
QString withPlainLineBreaks(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// A box never typed into reads false, because an unset property converts to false.
bool edited(const QLineEdit* box) {
    return box->property(kEdited).toBool();
}

// Only typed text is passed on. An untouched box gives nullopt; an edited box that was emptied
// gives an empty string, not nullopt.
std::optional<std::string> editedText(const QLineEdit* box) {
    if (!edited(box)) {
        return std::nullopt;
    }
    return box->text().toStdString();
}

}  // namespace

CKroMaintenanceDlg::CKroMaintenanceDlg(CKroDoc& doc, FrameServices& frame,
                                       CKroMainControlView* panel, QWidget* parent)
    : QDialog(parent), doc_(doc), frame_(frame), panel_(panel) {
    setWindowTitle(tr("Maintenance"));
    setModal(false);
    // The hooks are set before buildControls, so every command can call them; each box is modal to
    // this window even though the window itself is modeless.
    showMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
    askYesNo = [this](const QString& text) {
        return QMessageBox::question(this, QString(), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    showCaution = [this](const QString& text, const QString& caption) {
        QMessageBox::warning(this, caption, text);
    };
    buildControls();

    // Division is written only here; showTablesInUnit fills Min, Max and the list, and setBoxText
    // clears each box's edited flag.
    setBoxText(division_, QString::number(table().division()));
    showChoices();
    showTablesInUnit();
}

void CKroMaintenanceDlg::buildControls() {
    setFixedSize(330, 420);
    auto* group = new QGroupBox(tr("Exposure Time Table"), this);
    group->setGeometry(8, 6, 314, 364);

    auto* unitLabel = new QLabel(tr("Input Unit"), this);
    unitLabel->setGeometry(20, 32, 76, 20);
    unit_ = new QComboBox(this);
    unit_->setGeometry(100, 30, 150, 24);
    // The combo index is the unit number passed to setInputUnit, so the four items must follow the
    // unit order.
    for (int unit = 0; unit < 4; ++unit) {
        unit_->addItem(QString::fromStdString(ExposureUnitComboText(unit)));
    }
    // The signal passes the new index, which is -1 when the combo has no selection;
    // OnInputUnitChanged refuses that value.
    connect(unit_, &QComboBox::currentIndexChanged, this, &CKroMaintenanceDlg::OnInputUnitChanged);

    set1_ = new QRadioButton(tr("Exposure Time Settings 1"), this);
    set1_->setGeometry(20, 64, 290, 20);
    connect(set1_, &QRadioButton::clicked, this, [this] { OnSettingsChosen(0); });
    auto* minLabel = new QLabel(tr("Min."), this);
    minLabel->setGeometry(36, 92, 34, 20);
    min_ = new CFractionNumberEdit(this);
    min_->setGeometry(72, 90, 86, 24);
    auto* maxLabel = new QLabel(tr("Max."), this);
    maxLabel->setGeometry(170, 92, 34, 20);
    max_ = new CFractionNumberEdit(this);
    max_->setGeometry(206, 90, 86, 24);
    auto* divLabel = new QLabel(tr("Div."), this);
    divLabel->setGeometry(36, 122, 34, 20);
    division_ = new QLineEdit(this);
    division_->setGeometry(72, 120, 60, 24);
    // Only digits can be typed, so Division never holds a sign or a fraction, though it can be
    // empty.
    division_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), division_));
    apply_ = new QPushButton(tr("Apply"), this);
    apply_->setGeometry(206, 118, 86, 28);

    set2_ = new QRadioButton(tr("Exposure Time Settings 2"), this);
    set2_->setGeometry(20, 156, 290, 20);
    connect(set2_, &QRadioButton::clicked, this, [this] { OnSettingsChosen(1); });
    list_ = new QListWidget(this);
    list_->setGeometry(36, 182, 136, 178);
    add_ = new CFractionNumberEdit(this);
    add_->setGeometry(184, 182, 108, 24);
    addButton_ = new QPushButton(tr("Add"), this);
    addButton_->setGeometry(184, 210, 108, 28);
    delete_ = new QPushButton(tr("Delete"), this);
    delete_->setGeometry(184, 242, 108, 28);
    restore_ = new QPushButton(tr("Restore Default"), this);
    restore_->setGeometry(184, 332, 108, 28);

    blackBalance_ = new QPushButton(tr("Black Balance"), this);
    blackBalance_->setGeometry(8, 380, 120, 30);
    close_ = new QPushButton(tr("Close"), this);
    close_->setGeometry(232, 380, 90, 30);

    for (QLineEdit* box : {static_cast<QLineEdit*>(min_), static_cast<QLineEdit*>(max_), division_,
                           static_cast<QLineEdit*>(add_)}) {
        // textEdited fires only on user typing, not on setText, so text the window writes never
        // marks a box edited.
        connect(box, &QLineEdit::textEdited, box, [box] { box->setProperty(kEdited, true); });
    }
    // Enter does nothing in this window: no button is a default one.
    for (QPushButton* button : {apply_, addButton_, delete_, restore_, close_, blackBalance_}) {
        // Both flags are needed: an auto-default button becomes the default when it has focus, and
        // Return would then click it.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(apply_, &QPushButton::clicked, this, &CKroMaintenanceDlg::OnApply);
    connect(addButton_, &QPushButton::clicked, this, &CKroMaintenanceDlg::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &CKroMaintenanceDlg::OnDelete);
    connect(restore_, &QPushButton::clicked, this, &CKroMaintenanceDlg::OnRestoreDefault);
    connect(blackBalance_, &QPushButton::clicked, this, &CKroMaintenanceDlg::OnBlackBalance);
    // Rejecting only hides the dialog; it stays a child of the frame for ToggleMaintenanceWindow
    // to find again.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

ExposureTable& CKroMaintenanceDlg::table() const {
    return doc_.m_ExposureTable;
}

bool CKroMaintenanceDlg::ignoringCommands() const {
    return frame_.IsBusy();
}

void CKroMaintenanceDlg::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are swallowed so that QDialog's own handling, which would accept the
    // dialog, never sees them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);  // Esc hides the window
}

// ---- Input unit and active set ------------------------------------------------------------

void CKroMaintenanceDlg::OnInputUnitChanged(int unit) {
    // A busy frame or an index of -1 puts the combo back to the table's unit instead of changing
    // it.
    if (ignoringCommands() || unit < 0) {
        showChoices();
        return;
    }
    table().setInputUnit(unit);
    // A new unit reformats Min, Max and every list entry in that unit.
    showTablesInUnit();
}

void CKroMaintenanceDlg::OnSettingsChosen(int set) {
    if (ignoringCommands()) {
        showChoices();
        return;
    }
    table().setActiveSet(set);
    showChoices();
    updatePanel(0);
}

void CKroMaintenanceDlg::showChoices() {
    const ExposureTable& t = table();
    const QSignalBlocker blockUnit(unit_);
    // An out-of-range unit in the table leaves the combo with no selection rather than a wrong
    // one.
    unit_->setCurrentIndex(t.inputUnit() >= 0 && t.inputUnit() < 4 ? t.inputUnit() : -1);
    // Both radios are set from the table, which undoes a click that a busy frame refused.
    set1_->setChecked(t.activeSet() == 0);
    set2_->setChecked(t.activeSet() == 1);
}

void CKroMaintenanceDlg::showTablesInUnit() {
    showGenerator();
    const ExposureTable& t = table();
    list_->clear();
    // Rows follow explicitEntries order, so a row number is an index into that vector, as OnDelete
    // and OnAdd rely on.
    for (double entry : t.explicitEntries()) {
        list_->addItem(QString::fromStdString(t.FormatExposure(entry)));
    }
    updatePanel(2);
}

void CKroMaintenanceDlg::showGenerator() {
    const ExposureTable& t = table();
    setBoxText(min_, QString::fromStdString(t.FormatExposure(t.minSeconds())));
    setBoxText(max_, QString::fromStdString(t.FormatExposure(t.maxSeconds())));
}

void CKroMaintenanceDlg::updatePanel(int textMode) {
    // panel_ is a QPointer, so once the panel is destroyed it reads null; table changes still
    // happen, but no panel is told.
    if (panel_ == nullptr) {
        return;
    }
    const ExposureTable& t = table();
    panel_->UpdateExposureRange(t.GetEntryCount(), t.GetUnitLabel());
    panel_->UpdateExposureText(textMode);
    panel_->ApplyPanelExposure();
}

void CKroMaintenanceDlg::setBoxText(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setProperty(kEdited, false);
    // Only text the window writes is remembered, so after a refused entry the add box goes back to
    // it.
    if (box == add_) {
        addShown_ = add_->text();
    }
}

void CKroMaintenanceDlg::showMessageId(int id, const QString& argument) {
    const std::string value = argument.toStdString();
    // The argument is the only placeholder value; it is empty for messages that take none.
    showMessage(withPlainLineBreaks(FillPlaceholders(messageString(id), {value})));
}

// ---- Generated table ----------------------------------------------------------------------

void CKroMaintenanceDlg::OnApply() {
    if (ignoringCommands()) {
        return;
    }
    using Result = GeneratorOutcome::Result;
    ExposureTable& t = table();
    // Only edited boxes carry a value; untouched ones are nullopt and keep the table's value in
    // ApplyGeneratorBoxes.
    const GeneratorBoxes boxes{editedText(min_), editedText(max_), editedText(division_)};
    const GeneratorOutcome out = ApplyGeneratorBoxes(t, boxes);
    // A not-a-number result resets only the offending boxes; any other edited box keeps its typed
    // text and its edited flag.
    if (out.result == Result::NotANumber) {
        // "1/0" is no time: the box shows the value in force again and nothing changes.
        if (out.minNotANumber) {
            setBoxText(min_, QString::fromStdString(t.FormatExposure(t.minSeconds())));
        }
        if (out.maxNotANumber) {
            setBoxText(max_, QString::fromStdString(t.FormatExposure(t.maxSeconds())));
        }
        return;
    }
    // Limits are reported first. A maximum clamped to the limit is shown and explained even when
    // the combination is then refused.
    if (out.maxLimited) {
        setBoxText(max_, QString::fromStdString(t.FormatExposure(out.max)));
        showMessageId(kMsgMaximumTime, QString::fromStdString(LimitTextInSeconds(out.max)));
    }
    if (out.minLimited) {
        setBoxText(min_, QString::fromStdString(t.FormatExposure(out.min)));
        showMessageId(kMsgMinimumTime, QString::fromStdString(LimitTextInSeconds(out.min)));
    }
    // Both refusals end by showing the table's values again, which discards everything typed.
    if (out.result != Result::Applied) {
        showMessageId(out.result == Result::InvalidParameters ? kMsgInvalidParameters
                                                              : kMsgDuplicates);
        // The values in force are shown again.
        showGenerator();
        setBoxText(division_, QString::number(t.division()));
        return;
    }
    // On success Min and Max keep their typed text and lose only the flag, so a second Apply
    // without typing passes nothing for them.
    min_->setProperty(kEdited, false);
    max_->setProperty(kEdited, false);
    // Division is rewritten from the table, which may differ from what was typed.
    setBoxText(division_, QString::number(t.division()));
    // The panel depends on the generated table only while set 1 (index 0) is active.
    if (t.activeSet() == 0) {
        updatePanel(0);  // the slider walks the new table
    }
}

void CKroMaintenanceDlg::TakeBackEditedBoxes() {
    const GeneratorBoxes boxes{editedText(min_), editedText(max_), editedText(division_)};
    if (!boxes.min && !boxes.max && !boxes.division) {
        return;
    }
    // The outcome is ignored because nothing is shown at close; the flags are cleared whatever it
    // was.
    ApplyGeneratorBoxes(table(), boxes);
    for (QLineEdit* box :
         {static_cast<QLineEdit*>(min_), static_cast<QLineEdit*>(max_), division_}) {
        box->setProperty(kEdited, false);
    }
}

// ---- Explicit table -----------------------------------------------------------------------

void CKroMaintenanceDlg::OnAdd() {
    if (ignoringCommands()) {
        return;
    }
    ExposureTable& t = table();
    // The typed text is filtered to fraction characters and then parsed; text that does not parse
    // brings back the box's last written text.
    const auto typed = TypedExposureValue(FilterFractionText(add_->text().toStdString()));
    if (!typed) {
        setBoxText(add_, addShown_);
        return;
    }
    // The value is converted from the input unit to seconds and clamped. A clamped value is shown
    // and explained, but it is still added.
    const LimitedTime v = LimitTypedTime(t.InputToSeconds(*typed));
    if (v.aboveMax || v.belowMin) {
        setBoxText(add_, QString::fromStdString(t.FormatExposure(v.seconds)));
        showMessageId(v.aboveMax ? kMsgMaximumTime : kMsgMinimumTime,
                      QString::fromStdString(LimitTextInSeconds(v.seconds)));
    }
    std::vector<double> entries = t.explicitEntries();
    const ExposureInsertion plan = PlanExposureInsertion(entries, v.seconds);
    // An entry already listed is not added again, and no message is shown.
    if (plan.alreadyListed) {
        return;
    }
    const std::string added = t.FormatExposure(v.seconds);
    // Each listed entry with the same effect needs a Yes; a single No abandons the add and leaves
    // the table unchanged.
    for (double alike : plan.sameEffect) {
        const std::string listed = t.FormatExposure(alike);
        const std::string text = FillPlaceholders(messageString(kMsgSameEffect), {added, listed});
        if (!askYesNo(withPlainLineBreaks(text))) {
            return;
        }
    }
    // Inserting at plan.index keeps the order PlanExposureInsertion chose; the new row is then
    // selected after the list is redrawn.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(plan.index), v.seconds);
    t.setExplicitEntries(std::move(entries));
    showTablesInUnit();
    list_->setCurrentRow(static_cast<int>(plan.index));
}

void CKroMaintenanceDlg::OnDelete() {
    if (ignoringCommands()) {
        return;
    }
    const int row = list_->currentRow();
    ExposureTable& t = table();
    std::vector<double> entries = t.explicitEntries();
    // currentRow can point at an unselected item, so only a selected row is deleted. The row < 0
    // test comes first, so currentItem is never called for row -1.
    if (row < 0 || !list_->currentItem()->isSelected() || row >= static_cast<int>(entries.size())) {
        return;
    }
    entries.erase(entries.begin() + row);
    t.setExplicitEntries(std::move(entries));
    showTablesInUnit();
    const int count = list_->count();
    if (count > 0) {
        // The selection stays on the same row, or moves to the new last row when the last row was
        // deleted; an empty list keeps no selection.
        list_->setCurrentRow(row < count ? row : count - 1);
    }
}

void CKroMaintenanceDlg::OnRestoreDefault() {
    if (ignoringCommands()) {
        return;
    }
    // Only the explicit table is replaced; Min, Max and Division stay as they are.
    table().setExplicitEntries(DefaultExplicitExposures());
    showTablesInUnit();
}

// ---- Black balance ------------------------------------------------------------------------

void CKroMaintenanceDlg::OnBlackBalance() {
    if (ignoringCommands()) {
        return;
    }
    showCaution(withPlainLineBreaks(messageString(kMsgBlackBalanceCaution)),
                withPlainLineBreaks(kCaptionCaution));
    // The warning box runs its own event loop, which is how an operation can start meanwhile.
    if (ignoringCommands()) {
        return;  // something started while the caution was up
    }
    // With no level the question is skipped. A level above kDarkSceneLimit asks, and No abandons
    // the balance before anything has changed.
    if (const std::optional<int> level = frame_.LiveSceneLevel();
        level && *level > kDarkSceneLimit &&
        !askYesNo(QString::fromStdString(BrightSceneQuestion(*level)))) {
        return;
    }
    // The button stays disabled until finishBlackBalance, so this window cannot start a second
    // balance meanwhile.
    blackBalance_->setEnabled(false);
    // The area selection is switched on only if it is not already on.
    if (panel_ != nullptr && !panel_->BlackAreaSelecting()) {
        panel_->ToggleBalanceArea(true);
    }
    // The measured rectangle is the whole live frame.
    doc_.SetBlackBalanceRect(RectL{0, 0, kLiveWidth, kLiveHeight});
    // A stale error is cleared, so finishBlackBalance reports only an error raised by this
    // measurement.
    doc_.ClearPendingError();
    doc_.SetFocusValueFrom3(0, 0, 0);
    if (panel_ != nullptr) {
        panel_->ClearFocusMeter();
    }
    // The measurement runs as the frame's operation; the area ends when it has ended.
    const QPointer<CKroMaintenanceDlg> self(this);
    // The QPointer reads null if the window is destroyed before the operation ends, and the
    // callback then does nothing.
    frame_.Balance(true, [self](int, std::exception_ptr failure) {
        if (self != nullptr) {
            self->finishBlackBalance(failure);
        }
    });
}

void CKroMaintenanceDlg::finishBlackBalance(std::exception_ptr failure) {
    int code = 0;
    int subCode = 0;
    // A document error takes priority over the exception. In every case, success included, the
    // area ends and the button is enabled again.
    if (doc_.GetPendingError(code, subCode)) {
        frame_.ReportError(code, subCode);
    } else if (failure) {
        showMessage(QString::fromStdString(ShotExceptionMessage(failure)));
    }
    if (panel_ != nullptr) {
        panel_->EndBalanceArea(true);
    }
    blackBalance_->setEnabled(true);
}

// ---- The frame's command and close --------------------------------------------------------

void ToggleMaintenanceWindow(CKroDoc& doc, FrameServices& frame, CKroMainControlView* panel,
                             QWidget* mainFrame) {
    // Only direct children of the frame are searched, which finds the window made below with the
    // frame as its parent.
    auto* window = mainFrame->findChild<CKroMaintenanceDlg*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new CKroMaintenanceDlg(doc, frame, panel, mainFrame);
        window->show();
        return;
    }
    // Later calls only flip visibility, so the same window and its box contents are reused.
    window->setVisible(!window->isVisible());
}

void CloseMaintenanceWindow(QWidget* mainFrame) {
    auto* window = mainFrame->findChild<CKroMaintenanceDlg*>(QString(), Qt::FindDirectChildrenOnly);
    if (window != nullptr) {
        // Edited boxes go into the table before hiding, even when the window is already hidden.
        window->TakeBackEditedBoxes();
        window->hide();
    }
}

}  // namespace lumo
