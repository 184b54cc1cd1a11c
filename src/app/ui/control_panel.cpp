// The control panel: its controls, start-up, the focus meter, the exposure controls, auto
// exposure and the EXPOSURE button. The settings-apply operations, the reload and the balance
// runs are in control_panel_apply.cpp.

#include "app/ui/control_panel.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/control_panel_logic.h"
#include "app/frame_services.h"
#include "app/ui/fraction_number_edit.h"
#include "app/ui/monitor_bar.h"
#include "app/ui/settings/settings_sheet.h"
#include "app/ui/time_lapse_window.h"
#include "app/ui/ui_pause.h"
#include "document/kro_doc.h"
#include "flow/hints.h"

namespace lumo {
namespace {

// The period at which the focus meter is polled while the panel runs.
constexpr int kFocusPeriodMs = 300;
constexpr int kSheetTop = 228;  // below the panel's own controls
// After a one-shot AE the camera's time is read back once, 2 s later; continuous AE is read back
// every 0.5 s.
constexpr int kOneShotReadBackMs = 2000;
constexpr int kContinuousReadBackMs = 500;

// The compensation step with a "+" before positive steps.
class CompensationSpinBox : public QSpinBox {
public:
    explicit CompensationSpinBox(QWidget* parent) : QSpinBox(parent) {
        setRange(-8, 8);
        setAlignment(Qt::AlignCenter);
        // The text cannot be typed; valueFromText turns the shown text back into a step with
        // toInt.
        lineEdit()->setReadOnly(true);  // changed with the arrows only
    }

protected:
    QString textFromValue(int value) const override {
        return QString::fromStdString(CompensationText(value));
    }
    int valueFromText(const QString& text) const override { return text.toInt(); }
};

}  // namespace

CKroMainControlView::CKroMainControlView(CKroDoc& doc, FrameServices& frame, QWidget* parent)
    : QWidget(parent), doc_(doc), frame_(frame) {
    buildControls();
    // A replaceable reporter: showMessage goes through it and shows nothing once it is emptied.
    message_ = [this](const QString& text) { QMessageBox::information(this, QString(), text); };
}

CKroMainControlView::~CKroMainControlView() {
    StoreOnClose();
    // The sheet goes first, while the panel is whole: a field that has the keyboard reports its
    // last edit to the panel as it loses it.
    delete sheet_;
    // StoreOnClose above marks itself done, so the panel's values are stored at most once.
    sheet_ = nullptr;
}

void CKroMainControlView::buildControls() {
    auto* focusGroup = new QGroupBox(QStringLiteral("Focus"), this);
    focusGroup->setGeometry(4, 2, 335, 56);
    focusValue_ = new QLabel(QStringLiteral("N/A"), this);
    focusValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    focusValue_->setGeometry(10, 24, 52, 18);
    focusBar_ = new CMonitorBar(this);
    focusBar_->setGeometry(68, 26, 226, 14);
    // The bar starts on the low range; TickFocusMeter switches ranges as readings ask.
    focusBar_->setRange(0, FocusMeter::kLowRangeMax);
    focusValue_->setToolTip(QStringLiteral("Focus value: higher is sharper"));
    focusBar_->setToolTip(
        QStringLiteral("Focus: the bar grows as the picture gets sharper; the mark shows the "
                       "sharpest value reached so far"));
    profile_ = new QPushButton(QStringLiteral("~"), this);
    profile_->setCheckable(true);
    profile_->setGeometry(302, 20, 30, 26);
    profile_->setToolTip(QStringLiteral("show/hide line profile"));
    connect(profile_, &QPushButton::clicked, this, &CKroMainControlView::onProfileToggled);

    exposureEdit_ = new CFractionNumberEdit(this);
    exposureEdit_->setGeometry(8, 64, 200, 34);
    exposureEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(24);
    exposureEdit_->setFont(big);
    QPalette green = exposureEdit_->palette();
    green.setColor(QPalette::Text, QColor(0, 255, 0));
    green.setColor(QPalette::Base, Qt::black);
    exposureEdit_->setPalette(green);
    // A typed time is applied only when Enter is released in the box.
    connect(exposureEdit_, &CFractionNumberEdit::enterReleased, this,
            &CKroMainControlView::ApplyTypedExposure);
    unitLabel_ = new QLabel(QStringLiteral("sec"), this);
    unitLabel_->setGeometry(214, 74, 90, 18);
    exposureEdit_->setToolTip(
        QStringLiteral("Exposure time: type a time such as 1/60 or 2.5 and press Enter"));
    unitLabel_->setToolTip(QStringLiteral(
        "The unit the exposure time is typed in; (frc): fractions such as 1/60 are taken"));

    stepDown_ = new QToolButton(this);
    stepDown_->setText(QStringLiteral("<"));
    stepDown_->setGeometry(8, 104, 24, 22);
    stepDown_->setToolTip(QStringLiteral("Shorter exposure time (one step of the table)"));
    connect(stepDown_, &QToolButton::clicked, this, [this] { StepExposure(-1); });
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setGeometry(36, 104, 240, 22);
    // actionTriggered comes with each key, page, wheel or drag step; sliderReleased applies the
    // end of a drag.
    connect(slider_, &QSlider::actionTriggered, this, &CKroMainControlView::onSliderAction);
    connect(slider_, &QSlider::sliderReleased, this, &CKroMainControlView::ApplySliderChoice);
    stepUp_ = new QToolButton(this);
    stepUp_->setText(QStringLiteral(">"));
    stepUp_->setGeometry(280, 104, 24, 22);
    stepUp_->setToolTip(QStringLiteral("Longer exposure time (one step of the table)"));
    slider_->setToolTip(QStringLiteral("Exposure time from the table"));
    connect(stepUp_, &QToolButton::clicked, this, [this] { StepExposure(1); });

    ae_ = new QPushButton(QStringLiteral("AE"), this);
    ae_->setCheckable(true);
    ae_->setGeometry(8, 132, 40, 24);
    // SwitchAutoExposure reads the button's new checked state, so this click both switches AE on
    // and off.
    connect(ae_, &QPushButton::clicked, this, [this] { SwitchAutoExposure(true); });
    cont_ = new QCheckBox(QStringLiteral("Cont."), this);
    cont_->setGeometry(52, 134, 58, 20);
    // Cont. only records the choice in the document; AE that is running is not restarted here.
    connect(cont_, &QCheckBox::clicked, this,
            [this](bool checked) { doc_.m_AeCont = checked ? 1 : 0; });
    showArea_ = new QPushButton(QStringLiteral("Show Area"), this);
    showArea_->setCheckable(true);
    showArea_->setGeometry(112, 132, 80, 24);
    connect(showArea_, &QPushButton::clicked, this, [this](bool checked) {
        // The live display is redrawn with the area shown or hidden, without stopping live view.
        doc_.m_AeAreaDisplayState = checked ? 1 : 0;
        updateShowAreaIcon();
        refresh(hint::kLiveDisplay, false);
    });
    center_ = new QPushButton(QStringLiteral("Center"), this);
    center_->setGeometry(196, 132, 60, 24);
    center_->setToolTip(QStringLiteral("Put the auto-exposure area back in the middle"));
    ae_->setToolTip(QStringLiteral("Auto exposure"));
    cont_->setToolTip(QStringLiteral("Keep auto exposure running while live view runs"));
    showArea_->setToolTip(QStringLiteral("Show the auto-exposure area on the live picture"));
    connect(center_, &QPushButton::clicked, this, [this] {
        // The area goes back to its preset for the current display size.
        doc_.SetAeAreaPreset(doc_.m_AeAreaDisplaySize);
        refresh(hint::kLiveDisplay, false);
    });
    compensation_ = new CompensationSpinBox(this);
    compensation_->setGeometry(262, 132, 70, 24);
    compensation_->setToolTip(
        QStringLiteral("Exposure compensation of auto exposure, in steps (-8 to +8)"));
    connect(compensation_, &QSpinBox::valueChanged, this,
            &CKroMainControlView::onCompensationChanged);

    cooling_ = new QLabel(QStringLiteral("Cooling\nDisabled"), this);
    cooling_->setAlignment(Qt::AlignCenter);
    cooling_->setGeometry(8, 162, 100, 32);
    QPalette red = cooling_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    cooling_->setPalette(red);
    // InitialUpdate shows this label only when the document's cooling setting is 0.
    cooling_->hide();

    status_ = new QLabel(QStringLiteral("0\n0\n0\n0\n"), this);
    status_->setGeometry(112, 160, 100, 64);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette darkRed = status_->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    status_->setPalette(darkRed);

    exposureButton_ = new QPushButton(QStringLiteral("EXPOSURE"), this);
    exposureButton_->setGeometry(218, 162, 117, 58);
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPointSize(8);
    narrow.setBold(true);
    exposureButton_->setFont(narrow);
    exposureButton_->setToolTip(QStringLiteral("shooting trigger"));
    connect(exposureButton_, &QPushButton::clicked, this, &CKroMainControlView::OnExposureButton);

    mode_ = new QLabel(QStringLiteral("Fine"), this);
    mode_->hide();

    // The settings sheet is placed over this frame when it exists.
    sheetFrame_ = new QWidget(this);
    // The panel's controls use fixed positions; only the sheet frame grows with the panel, in
    // resizeEvent.
    sheetFrame_->setGeometry(4, kSheetTop, 335, 560);

    focusTimer_ = new QTimer(this);
    focusTimer_->setInterval(kFocusPeriodMs);
    connect(focusTimer_, &QTimer::timeout, this, &CKroMainControlView::TickFocusMeter);
    oneShotTimer_ = new QTimer(this);
    oneShotTimer_->setInterval(kOneShotReadBackMs);
    // With oneShot set, the read-back also switches AE off after its single reading.
    connect(oneShotTimer_, &QTimer::timeout, this, [this] { ReadBackAutoExposure(true); });
    contTimer_ = new QTimer(this);
    contTimer_->setInterval(kContinuousReadBackMs);
    connect(contTimer_, &QTimer::timeout, this, [this] { ReadBackAutoExposure(false); });
}

void CKroMainControlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The sheet frame keeps a 4-pixel margin and starts below the panel's controls, but never gets
    // smaller than 100 by 120.
    sheetFrame_->setGeometry(4, kSheetTop, std::max(width() - 8, 100),
                             std::max(height() - kSheetTop - 2, 120));
}

// ---- Start-up and close ---------------------------------------------------------------------

void CKroMainControlView::InitialUpdate() {
    // Only the first call sets the panel up; later calls return at once.
    if (started_) {
        return;
    }
    started_ = true;
    initialising_ = true;
    copySettingsFromDocument();
    whiteSelecting_ = blackSelecting_ = false;
    exposureEdit_->setOwner(this);
    UpdateExposureRange(doc_.m_ExposureTable.GetEntryCount(), doc_.m_ExposureTable.GetUnitLabel());
    focusBar_->setRange(0, FocusMeter::kLowRangeMax);

    ApplyExposureUnits(doc_.m_ExposureTime);
    // The slider goes to the entry nearest the stored exposure; on an empty table the -1 position
    // leaves it where it is.
    setSliderPosition(doc_.m_ExposureTable.FindNearestEntryUnits(exposure_, doc_.ExposureScale()));
    // A stored text is shown exactly as it was typed; without one, the time in force is formatted
    // by the table.
    if (doc_.m_ExpString.empty()) {
        double seconds = UnitsToSeconds(exposure_, doc_.ExposureScale());
        ClampExposure(seconds);
        setExposureBoxText(doc_.m_ExposureTable.FormatExposure(seconds));
    } else {
        setExposureBoxText(doc_.m_ExpString);
    }
    ApplySensitivity(static_cast<int>(doc_.m_Sensitivity));
    ApplyPanelExposure();
    SetTimerMode(doc_.m_EnableTimeLapse != 0);
    focusTimer_->start();

    {
        // The blockers keep any signal from firing while the button states are copied from the
        // document.
        const QSignalBlocker block(profile_);
        profile_->setChecked(doc_.m_ImageProfileState != 0);
    }
    resetMeasuringTool();
    {
        const QSignalBlocker blockArea(showArea_);
        const QSignalBlocker blockCont(cont_);
        const QSignalBlocker blockAe(ae_);
        showArea_->setChecked(doc_.m_AeAreaDisplayState != 0);
        cont_->setChecked(doc_.m_AeCont != 0);
        // The AE button shows checked only for a stored continuous AE. With m_AeOn set and Cont.
        // off it stays unchecked, so SwitchAutoExposure below takes its off branch and writes
        // m_AeOn as 0.
        ae_->setChecked(doc_.m_AeOn != 0 && doc_.m_AeCont != 0);
    }
    updateShowAreaIcon();
    cooling_->setVisible(doc_.m_Cooling == 0);
    if (doc_.m_AeOn != 0) {
        SwitchAutoExposure(true);  // a stored one-shot AE is switched off here
    }
    // SetCompensation also writes the step back to the document and, with continuous AE on, sends
    // the new target.
    SetCompensation(CompensationFromSetting(doc_.m_AeCmp));

    // The settings sheet fills the frame below the panel's own controls; the reload below sets
    // its pages.
    sheet_ = new CKroPropertySheet(*this, doc_, sheetFrame_);
    // The sheet sits in the sheet frame through a margin-free layout, so it follows the frame's
    // size.
    auto* sheetLayout = new QVBoxLayout(sheetFrame_);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(sheet_);
    sheet_->show();  // the panel may be on screen already
    // A request to refresh pages reaches every page of the sheet.
    connect(this, &CKroMainControlView::pagesRefreshRequested, sheet_,
            &CKroPropertySheet::RefreshAll);

    initialising_ = false;
    gainGiven_ = -1;  // sent to the camera again by the reload
    reloadSettings(true);
}

void CKroMainControlView::StoreOnClose() {
    // Nothing is stored before InitialUpdate has loaded the controls, and nothing is stored twice.
    if (!started_ || stored_) {
        return;
    }
    stored_ = true;
    focusTimer_->stop();
    oneShotTimer_->stop();
    contTimer_->stop();
    std::string text = exposureEdit_->text().toStdString();
    if (text.size() > 255) {  // the setting holds at most 255 characters
        text.resize(255);
    }
    doc_.m_ExpString = text;
    doc_.m_AeCmp = CompensationToSetting(compensation_->value());
}

void CKroMainControlView::OnUpdate(std::uint32_t hint) {
    // Only a settings load reloads the panel; every other hint is ignored here.
    if (hint == hint::kSettingsLoaded) {
        reloadSettings();
    }
}

// ---- Exposure time --------------------------------------------------------------------------

void CKroMainControlView::UpdateExposureRange(int count, const std::string& unitLabel) {
    unitLabel_->setText(QString::fromStdString(unitLabel));
    // The range is set with signals blocked, so the new range applies no exposure.
    const ExposureSliderGeometry g = SliderGeometryFor(count);
    {
        const QSignalBlocker block(slider_);
        slider_->setRange(g.minimum, g.maximum);
        slider_->setSingleStep(g.step);
        slider_->setPageStep(g.step);
    }
    setSliderPosition(doc_.m_ExposureTable.FindNearestEntryUnits(exposure_, doc_.ExposureScale()));
    // While AE is on, the exposure controls stay disabled.
    setExposureControlsEnabled(!ae_->isChecked());
}

void CKroMainControlView::UpdateExposureText(int mode) {
    const ExposureTable& table = doc_.m_ExposureTable;
    // Mode 1 takes the time and text of the slider's table entry; mode 2 shows exposure_, clamped
    // and formatted. Any other mode changes nothing but still emits the signal.
    if (mode == 1) {
        const int position = slider_->sliderPosition();
        if (const auto seconds = table.GetEntrySeconds(position)) {
            exposure_ = SecondsToUnits(*seconds, doc_.ExposureScale());
            setExposureBoxText(table.GetEntryText(position));
        }
    } else if (mode == 2) {
        double seconds = UnitsToSeconds(exposure_, doc_.ExposureScale());
        ClampExposure(seconds);
        setExposureBoxText(table.FormatExposure(seconds));
    }
    emit timerTotalsChanged();
}

void CKroMainControlView::ApplyPanelExposure() {
    // An unchanged exposure is not sent, which spares a pause of the interface and of live view.
    if (exposure_ == doc_.m_ExposureTime) {
        return;
    }
    // Both pauses last until the function returns and end in reverse order, the live pause first.
    const UiPause pause(frame_);
    const LivePause live(frame_);
    doc_.SetExposure(exposure_);
    doc_.m_ExposureTime = exposure_;
}

void CKroMainControlView::ApplyTypedExposure() {
    const ExposureTable& table = doc_.m_ExposureTable;
    const auto typed = TypedPanelExposure(exposureEdit_->text().toStdString());
    if (!typed) {
        // No time the camera could take ("1/0", empty, negative): the box shows the time in
        // force again.
        UpdateExposureText(2);
        // The caret goes to the end of the restored text.
        exposureEdit_->end(false);
        return;
    }
    double seconds = table.InputToSeconds(*typed);
    // The isfinite test is needed first because NaN fails both range comparisons. A non-finite or
    // too-short time becomes the lower limit, and a too-long one becomes the upper limit.
    if (!std::isfinite(seconds) || seconds < kExposureLowerLimit) {
        seconds = kExposureLowerLimit;
    } else if (seconds > kExposureUpperLimit) {
        seconds = kExposureUpperLimit;
    }
    // A time at either limit, clamped or typed, rewrites the box with the limit; any other time
    // keeps the text as typed.
    if (seconds == kExposureLowerLimit || seconds == kExposureUpperLimit) {
        setExposureBoxText(table.FormatExposure(seconds), true);
    }
    const UiPause pause(frame_);
    // The live frame under way was taken for the old time; it is aborted and a new one starts.
    const LivePause live(frame_);
    doc_.SetExposureSeconds(seconds);
    // exposure_ and the document take the same units, so a later ApplyPanelExposure finds nothing
    // to send.
    exposure_ = SecondsToUnits(seconds, doc_.ExposureScale());
    doc_.m_ExposureTime = exposure_;
    // The slider only moves to the nearest entry; the typed time stays in force exactly.
    setSliderPosition(table.FindNearestEntry(seconds));
}

void CKroMainControlView::StepExposure(int delta) {
    if (doc_.m_ExposureTable.GetEntryCount() < 1) {
        return;  // no entry to step to
    }
    auto* button = delta > 0 ? stepUp_ : stepDown_;
    // The button shows pressed while the new time is applied.
    button->setDown(true);
    setSliderPosition(slider_->value() + delta);  // the slider keeps it within its range
    UpdateExposureText(1);
    ApplyPanelExposure();
    button->setDown(false);
}

void CKroMainControlView::onSliderAction(int action) {
    UpdateExposureText(1);
    // A drag is applied when the handle is let go; a key, a page step or the wheel ends its
    // action at once.
    if (action == QAbstractSlider::SliderMove && slider_->isSliderDown()) {
        return;
    }
    ApplySliderChoice();
}

void CKroMainControlView::ApplySliderChoice() {
    const auto seconds = doc_.m_ExposureTable.GetEntrySeconds(slider_->sliderPosition());
    if (!seconds) {
        return;  // an empty table has no entry to apply
    }
    // The whole window, the cursor and the slider show the apply as busy, and each is restored
    // afterwards.
    frame_.EnableUserInterface(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    slider_->setEnabled(false);
    exposure_ = SecondsToUnits(*seconds, doc_.ExposureScale());
    ApplyPanelExposure();
    QGuiApplication::restoreOverrideCursor();
    frame_.EnableUserInterface(true);
    slider_->setEnabled(true);
    // Focus returns to the slider, which lost it while disabled, so keys can go on stepping.
    slider_->setFocus();
}

void CKroMainControlView::setExposureBoxText(const std::string& text, bool caretToEnd) {
    exposureEdit_->setText(QString::fromStdString(text));
    if (caretToEnd) {
        exposureEdit_->end(false);
    }
}

void CKroMainControlView::setSliderPosition(int position) {
    if (position < 0) {
        return;  // FindNearestEntry on an empty table
    }
    // A position set by code fires no slider signal.
    const QSignalBlocker block(slider_);
    slider_->setValue(position);
}

void CKroMainControlView::setExposureControlsEnabled(bool enabled) {
    const bool entries = doc_.m_ExposureTable.GetEntryCount() > 0;
    exposureEdit_->setEnabled(enabled);
    // The slider and step buttons also need at least one table entry; the typed box and Cont. need
    // only AE off.
    slider_->setEnabled(enabled && entries);
    stepDown_->setEnabled(enabled && entries);
    stepUp_->setEnabled(enabled && entries);
    cont_->setEnabled(enabled);
}

// ---- Auto exposure --------------------------------------------------------------------------

void CKroMainControlView::SwitchAutoExposure(bool touchControls) {
    RectL rect = doc_.AeRect();
    const int level = doc_.AeTargetLevel(compensation_->value());
    // The document's flags come from the buttons, so callers set the buttons before calling.
    doc_.m_AeOn = ae_->isChecked() ? 1 : 0;
    doc_.m_AeCont = cont_->isChecked() ? 1 : 0;
    if (ae_->isChecked()) {
        if (touchControls) {
            setExposureControlsEnabled(false);
        }
        if (cont_->isChecked()) {
            // Continuous AE is read back every 500 ms; one-shot AE runs once and is read back
            // after 2 s.
            doc_.AutoExposure(1, rect, 1, level);
            contTimer_->start();
        } else {
            doc_.OneShotAutoExposure(rect, 1, level);
            oneShotTimer_->start();
        }
    } else {
        // Both read-back timers stop before AE goes off, so no read-back follows.
        contTimer_->stop();
        oneShotTimer_->stop();
        doc_.AutoExposure(0, rect, 1, level);
        if (touchControls) {
            setExposureControlsEnabled(true);
        }
    }
}

void CKroMainControlView::ReadBackAutoExposure(bool oneShot) {
    double seconds = doc_.GetExposureSeconds();
    ClampExposure(seconds);
    // The camera's current time, clamped, goes to the box in read-back form, to the slider, and to
    // the document.
    setExposureBoxText(ReadBackText(doc_.m_ExposureTable.FormatExposure(seconds)));
    setSliderPosition(doc_.m_ExposureTable.FindNearestEntry(seconds));
    exposure_ = SecondsToUnits(seconds, doc_.ExposureScale());
    doc_.m_ExposureTime = exposure_;
    // After a one-shot AE's single reading, the button is unchecked and SwitchAutoExposure takes
    // its off branch, which turns AE off and re-enables the controls.
    if (oneShot) {
        oneShotTimer_->stop();
        {
            const QSignalBlocker block(ae_);
            ae_->setChecked(false);
        }
        SwitchAutoExposure(true);
    }
}

void CKroMainControlView::SetCompensation(int step) {
    {
        const QSignalBlocker block(compensation_);
        // The value is set with signals blocked and the handler is called once by hand, so it runs
        // even for an unchanged value. It reads the clamped value back, so 12 is passed on as 8.
        compensation_->setValue(step);
    }
    onCompensationChanged(compensation_->value());
}

void CKroMainControlView::onCompensationChanged(int step) {
    doc_.m_AeCmp = CompensationToSetting(step);
    // Only continuous AE gets the new target at once.
    if (ae_->isChecked() && cont_->isChecked()) {
        RectL rect = doc_.AeRect();
        doc_.AutoExposure(1, rect, 1, doc_.AeTargetLevel(step));
    }
}

// ---- Focus meter ----------------------------------------------------------------------------

void CKroMainControlView::TickFocusMeter() {
    // The meter runs only while the focus target is on and the line profile is hidden.
    const bool inUse = doc_.m_FocusTargetState != 0 && !profile_->isChecked();
    if (inUse && frame_.IsLiveFramePending()) {
        // The value belongs to the frame before the exposure changed: none is shown until the
        // new frame brings its own.
        focusValue_->setText(QStringLiteral("..."));
        focusBar_->setValue(focusBar_->rangeLow());
        return;
    }
    // The reading is taken as a signed 16-bit value, so 65535 becomes -1.
    const FocusMeter::Reading r =
        meter_.tick(inUse, static_cast<int>(static_cast<std::int16_t>(doc_.FocusValue())));
    focusValue_->setText(QString::fromStdString(r.text));
    if (r.cleared) {
        focusBar_->setValue(focusBar_->rangeLow());
        return;
    }
    // A range change also switches the fill colour: yellow on the high range, green on the low
    // one.
    if (r.rangeChanged) {
        focusBar_->setFillColor(r.highRange ? QColor(255, 255, 0) : QColor(0, 255, 0));
        focusBar_->setRange(r.rangeLow, r.rangeHigh);
    }
    if (r.clearPeak) {
        focusBar_->clearPeak();
    }
    focusBar_->setValue(r.level);
}

void CKroMainControlView::ClearFocusMeter() {
    focusBar_->resetValues();
}

QString CKroMainControlView::focusText() const {
    return focusValue_->text();
}

// ---- EXPOSURE -------------------------------------------------------------------------------

void CKroMainControlView::setExposureButtonState(ExposureButtonState state) {
    // Shooting keeps the current text and only shows the button pressed.
    buttonState_ = state;
    switch (state) {
        case ExposureButtonState::Exposure:
            exposureButton_->setText(QStringLiteral("EXPOSURE"));
            exposureButton_->setDown(false);
            break;
        case ExposureButtonState::Start:
            exposureButton_->setText(QStringLiteral("START"));
            exposureButton_->setDown(false);
            break;
        case ExposureButtonState::Shooting:
            exposureButton_->setDown(true);
            break;
    }
    // repaint draws at once rather than waiting for the event loop, so the new state shows before
    // the shot starts.
    exposureButton_->repaint();
}

void CKroMainControlView::FocusExposureButton() {
    exposureButton_->setFocus();
}

void CKroMainControlView::OnExposureButton() {
    // With time-lapse enabled, the button starts a run instead of a single shot.
    if (doc_.m_EnableTimeLapse != 0) {
        startTimeLapse();
        return;
    }
    // A shot already under way or a busy frame ignores the click.
    if (busy_ || frame_.IsBusy()) {
        return;
    }
    busy_ = true;
    // Remembered so that a failed shot can bring live view back.
    liveWasRunning_ = frame_.IsLiveRunning();
    setExposureButtonState(ExposureButtonState::Shooting);
    doc_.Camera().ResetProgressStatus();
    doc_.SetLoadPath(std::string());
    // True when AE was on: it is switched off for the shot and back on in finishShot.
    const bool aeSwitchedOff = ae_->isChecked();
    // Capture reports its end through the callback, and anything thrown before then ends the shot
    // the same way. finishShot's busy_ check keeps one shot from finishing twice.
    try {
        if (aeSwitchedOff) {
            // No auto exposure while the shot is taken: it would change the time under it.
            {
                const QSignalBlocker block(ae_);
                ae_->setChecked(false);
            }
            SwitchAutoExposure(false);
        }
        // The frame pauses live view and disables the window for the shot.
        frame_.Capture(false, [this, aeSwitchedOff](int, std::exception_ptr failure) {
            finishShot(aeSwitchedOff, failure);
        });
    } catch (...) {
        finishShot(aeSwitchedOff, std::current_exception());
    }
}

void CKroMainControlView::finishShot(bool aeSwitchedOff, std::exception_ptr failure) {
    // busy_ is cleared by the first finish, so a second call for the same shot returns here.
    if (!busy_) {
        return;  // already finished: the capture reported its end, then threw
    }
    try {
        if (aeSwitchedOff) {
            {
                const QSignalBlocker block(ae_);
                ae_->setChecked(true);
            }
            // AE restarts with the button checked again; the exposure controls stay as they are.
            SwitchAutoExposure(false);
        }
    } catch (...) {
        // An exception while restoring AE is reported only when the shot itself did not fail, so
        // the first failure is the one shown.
        if (!failure) {
            failure = std::current_exception();
        }
    }
    setExposureButtonState(ExposureButtonState::Exposure);
    busy_ = false;
    if (failure) {
        // Whatever escaped, the panel is left usable: auto exposure as it was, live view back
        // (the frame resumes it), the busy mark cleared.
        if (liveWasRunning_ && !frame_.IsLiveRunning()) {
            frame_.StartLive();
        }
        showMessage(QString::fromStdString(ShotExceptionMessage(failure)));
        return;
    }
    FocusExposureButton();
    int code = 0;
    int subCode = 0;
    // An error the shot left pending is reported; only without one does a result of 1 with auto
    // print on print the picture.
    if (doc_.GetPendingError(code, subCode)) {
        frame_.ReportError(code, subCode);
    } else if (doc_.m_lastResult.load() == 1 && doc_.m_AutoPrint == 1) {
        frame_.PrintCurrentPicture();
    }
}

std::int64_t CKroMainControlView::ExposureWholeSeconds() const {
    // The larger of the table's nearest entry and the exposure in force: a typed time between
    // two entries must not let the interval become shorter than the shot.
    const ExposureTable& table = doc_.m_ExposureTable;
    double seconds = UnitsToSeconds(exposure_, doc_.ExposureScale());
    if (const auto entry =
            table.GetEntrySeconds(table.FindNearestEntryUnits(exposure_, doc_.ExposureScale()))) {
        // A typed 2.4 s with the nearest entry at 2 s stays 2.4 s, and with the nearest entry at 3
        // s it becomes 3 s; the floor below gives 2 or 3.
        seconds = std::max(seconds, *entry);
    }
    // Entries come from the INI file unchecked; keep the whole seconds in range.
    const double whole = std::floor(seconds);
    // Zero, negative, NaN and infinite times give 0; the cap at 1e12 s keeps the conversion to 64
    // bits in range.
    return std::isfinite(whole) && whole > 0 ? static_cast<std::int64_t>(std::min(whole, 1e12)) : 0;
}

void CKroMainControlView::startTimeLapse() {
    if (busy_ || frame_.IsBusy()) {
        return;
    }
    const TimeLapseSettings timer = doc_.TimeLapse();
    const std::int64_t interval = IntervalSeconds(timer.hours, timer.minutes, timer.seconds);
    const std::int64_t minimum = ExposureWholeSeconds();
    switch (CheckTimeLapseStart(interval, minimum, intent_.totalShots)) {
        case TimeLapseStart::TooShort:
            // The message names the minimum interval in whole seconds that the shot needs.
            showMessage(QString::fromStdString(TooShortIntervalText(minimum)));
            return;
        case TimeLapseStart::NoShots:
            showMessage(QStringLiteral("set shot counts"));
            return;
        case TimeLapseStart::Ok:
            break;
    }
    // The run is a session of the frame: every other command waits until it has ended, and a
    // close during the run stops it.
    if (!frame_.BeginTimeLapse([this] { stopTimeLapse(); })) {
        // A refused session leaves busy_, the settings and live view as they were.
        return;
    }
    busy_ = true;
    liveWasRunning_ = frame_.IsLiveRunning();
    doc_.m_timeLapseRunning = 1;
    // Every shot of the run is saved and none printed; the user's choices come back at its end.
    savedSave_ = doc_.Save();
    // The user's save and option settings are copied; endTimeLapse writes back only their autoSave
    // and autoPrint onto whatever the settings are then.
    savedOptions_ = doc_.Options();
    SaveSettings save = savedSave_;
    save.autoSave = true;
    doc_.SetSave(save);
    OptionSettings options = savedOptions_;
    options.autoPrint = false;
    doc_.SetOptions(options);
    const TimeLapseRun run{intent_.totalShots, timer.hours, timer.minutes, timer.seconds, minimum};
    auto ended = [this](int result) { endTimeLapse(result); };
    // A runner given from outside takes the run; otherwise the run window does. showRunWindow
    // always answers true, so only a runner can refuse.
    const bool shown = timeLapseRunner_ ? timeLapseRunner_(run, ended) : showRunWindow(run, ended);
    if (!shown) {
        // A run that was not shown reports error 500/1, and endTimeLapse restores the settings and
        // ends the session.
        frame_.ReportError(500, 1);
        endTimeLapse(-1);
    }
}

bool CKroMainControlView::showRunWindow(const TimeLapseRun& run, std::function<void(int)> ended) {
    const TimeLapseSchedule::Plan plan{run.shots, run.hours, run.minutes, run.seconds,
                                       run.minimumInterval};
    auto shoot = [this](std::function<void(bool)> shotEnded) {
        frame_.Capture(true, [this, shotEnded](int answer, std::exception_ptr failure) {
            // Reported once, before the run goes on: no tick runs while a report is open.
            int code = 0;
            // Each shot's pending error, or else its exception, is reported before the schedule
            // hears of the end; the shot counts as successful only with answer 1 and no exception.
            int subCode = 0;
            if (doc_.GetPendingError(code, subCode)) {
                frame_.ReportError(code, subCode);
            } else if (failure) {
                showMessage(QString::fromStdString(ShotExceptionMessage(failure)));
            }
            shotEnded(answer == 1 && !failure);
        });
    };
    runWindow_ = new CKroTimerRunDlg(
        plan, std::move(shoot), [this] { return frame_.IsOperationRunning(); }, this);
    // Parented to the panel but given the Window flag, so it shows as a top-level window of its
    // own.
    runWindow_->setWindowFlag(Qt::Window);
    if (runClock_) {
        runWindow_->setTimeSource(runClock_);
    }
    connect(runWindow_, &CKroTimerRunDlg::runEnded, this, [this, ended](int result) {
        // The pointer is cleared before ended runs, so a stop that comes after the end does
        // nothing.
        runWindow_->deleteLater();
        runWindow_ = nullptr;
        ended(result);
    });
    runWindow_->Begin();
    return true;
}

void CKroMainControlView::stopTimeLapse() {
    if (runWindow_ != nullptr) {
        // The window ends the run, and endTimeLapse then follows through runEnded.
        runWindow_->Stop();
    }
}

void CKroMainControlView::endTimeLapse(int /*result*/) {
    SaveSettings save = doc_.Save();
    save.autoSave = savedSave_.autoSave;
    doc_.SetSave(save);
    OptionSettings options = doc_.Options();
    options.autoPrint = savedOptions_.autoPrint;
    doc_.SetOptions(options);
    doc_.m_timeLapseRunning = 0;
    busy_ = false;
    // Last: once the session has ended a close that waited for it goes on.
    frame_.EndTimeLapse();
    // Live view is restarted only if it ran before the run and has not come back by now.
    if (liveWasRunning_ && !frame_.IsLiveRunning()) {
        frame_.StartLive();
    }
}

void CKroMainControlView::SetTimerMode(bool on) {
    TimeLapseSettings timer = doc_.TimeLapse();
    timer.enabled = on;
    doc_.SetTimeLapse(timer);
    if (on) {
        // Switching time-lapse on turns an active external trigger off, and the panel remembers
        // that it did so.
        if (doc_.m_ExternalTrigger != 0 && !triggerSwitchedOff_) {
            frame_.ToggleExternalTrigger();
            triggerSwitchedOff_ = true;
        }
        setExposureButtonState(ExposureButtonState::Start);
    } else {
        if (triggerSwitchedOff_) {
            triggerSwitchedOff_ = false;
            // Switching off turns the trigger back on only if the panel turned it off and it is
            // still off now.
            if (doc_.m_ExternalTrigger == 0) {
                frame_.ToggleExternalTrigger();
            }
        }
        setExposureButtonState(ExposureButtonState::Exposure);
    }
    rebuildOptionSummary();
}

void CKroMainControlView::showMessage(const QString& text) {
    if (message_) {
        message_(text);
    }
}

void CKroMainControlView::refresh(std::uint32_t hints, bool stopLive) {
    frame_.Refresh(hints, stopLive);
}

}  // namespace lumo
