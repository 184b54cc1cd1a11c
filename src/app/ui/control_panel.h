#pragma once

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "app/focus_meter.h"
#include "document/setting_groups.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace lumo {

class CFractionNumberEdit;
class CKroDoc;
class CKroPropertySheet;
class CKroTimerRunDlg;
class CMonitorBar;
class FrameServices;

// What a time-lapse run is started with (the run window takes it from here).
struct TimeLapseRun {
    std::uint32_t shots = 0;
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;
    std::int64_t minimumInterval = 0;  // the exposure time in whole seconds
};

// The control panel in the lower right pane: focus meter, exposure time (box, slider, steps),
// auto exposure with compensation, the EXPOSURE button and the option summary, with the place
// of the settings sheet below. Every setting it changes goes into the document; camera
// changes go through the document's camera operations, and the views are told through the
// main frame's refresh. The settings pages and the maintenance window apply their settings
// through the Apply... operations here, so live view is paused and the views refreshed in one
// place. Everything runs on the UI thread.
class CKroMainControlView : public QWidget {
    Q_OBJECT

public:
    enum class ExposureButtonState { Exposure, Start, Shooting };

    // The document and the frame must outlive the panel.
    CKroMainControlView(CKroDoc& doc, FrameServices& frame, QWidget* parent = nullptr);
    // Stores the exposure box text and the compensation step (StoreOnClose) when started.
    ~CKroMainControlView() override;

    // Sets the panel up from the document, once, before it is first used.
    void InitialUpdate();
    // The refresh receiver: hint 0x10000 (settings loaded) reloads everything; any other hint
    // changes nothing.
    void OnUpdate(std::uint32_t hint);
    // Puts the exposure box text into ExpString and the step into AeCmp; stops the timers.
    void StoreOnClose();

    // ---- Exposure time --------------------------------------------------------------------
    void UpdateExposureRange(int count, const std::string& unitLabel);
    // 1: from the slider's entry; 2: the panel's time formatted; other modes only tell the
    // time-lapse settings to recompute their totals.
    void UpdateExposureText(int mode);
    // Sends the panel's exposure time to the camera when it differs from ExposureTime.
    void ApplyPanelExposure();
    // The typed value of the exposure box (Enter released in it).
    void ApplyTypedExposure();
    // One slider entry up (+1) or down (-1), applied at once.
    void StepExposure(int delta);
    // The slider's choice applied (the end of a drag, a key or a page step).
    void ApplySliderChoice();

    // ---- Auto exposure ---------------------------------------------------------------------
    // The "AE" handling: stores AeOn and AeCont from the checks and switches the camera's auto
    // exposure on (continuous or one shot, with its read-back timer) or off. touchControls
    // enables or disables the manual exposure controls with it.
    void SwitchAutoExposure(bool touchControls = true);
    // The read-back timers of one-shot and continuous auto exposure: the camera's time shown and
    // stored.
    void ReadBackAutoExposure(bool oneShot);
    void SetCompensation(int step);

    // ---- Shooting --------------------------------------------------------------------------
    // The EXPOSURE button (also the external trigger's command): one picture, or a time-lapse
    // run while the timer is enabled.
    void OnExposureButton();
    void SetTimerMode(bool on);

    // ---- Balance areas and runs: always in the order toggle, run, end ----------------------
    void ToggleBalanceArea(bool black);
    void RunBalance(bool black);
    void EndBalanceArea(bool black);

    // ---- Settings-apply operations --------------------------------------------------------
    void ApplyFineMode(int fine);
    void ApplyFineResolution(int index);
    void ApplyQuickResolution(int choice);
    void ApplySensitivity(int sensitivity);
    void ApplyExposureUnits(std::uint32_t units);
    void ApplyFileFormat(int format);
    void ApplyAutoSave(int on);
    void ApplySaveFolder(const std::string& text);
    void ApplySavePrefix(const std::string& text);
    void ApplySaveBody(const std::string& text);
    void ApplyFlip(int flip);
    void ApplyDirection(int direction);
    void ApplyWBSampleRect(int rectangle);
    void ApplyInterval(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds);
    void ApplyTotalShots(std::uint32_t count);
    void ApplyResizeSave(int on);
    void ApplyResizeSaveSize(int size);
    void ApplyAutoPrint(int on);
    void ApplyEnhance(int on);
    void ApplyContrastOffset(int value);
    void ApplyLevelOffset(int value);
    void ApplySharpnessOffset(int value);
    void ApplyEnhanceLive(int on);
    void ApplyColorMode(int mode);
    void ApplyFocusTarget(int on);
    void ApplyFocusDocking(int on);
    void ApplyAeAreaSize(int size);
    void ApplyCooling(int on);
    void ApplyColorBalance(int on);
    void ApplyRGBRed(std::int16_t value);
    void ApplyRGBGreen(std::int16_t value);
    void ApplyRGBBlue(std::int16_t value);
    void ApplyShading(int on);
    void ApplyShadingLive(int on);
    void ApplyShadingLevel(std::int32_t level);
    // The tone choice of the live settings; stored in Tone with its historical codes
    // (1034, 1035, 1037, 1038, 1039).
    void ApplyTone(int toneId);

    // The keyboard focus on the EXPOSURE button, as after a shot.
    void FocusExposureButton();
    // The exposure table's entry nearest the panel's exposure time, in whole seconds (0 when the
    // table has none): a time-lapse interval must leave room for it.
    std::int64_t ExposureWholeSeconds() const;

    // ---- Focus meter -----------------------------------------------------------------------
    void TickFocusMeter();  // every 300 ms
    void ClearFocusMeter();

    // ---- State the pages and tests read ----------------------------------------------------
    bool IsInitialising() const { return initialising_; }
    bool IsBusy() const { return busy_; }
    std::uint32_t PanelExposure() const { return exposure_; }
    std::uint32_t PanelTotalShots() const { return intent_.totalShots; }
    bool ColorBalanceOn() const { return intent_.colorBalance; }
    bool ShadingOn() const { return intent_.shading; }
    bool ShadingLiveOn() const { return intent_.shadingLive; }
    bool WhiteAreaSelecting() const { return whiteSelecting_; }
    bool BlackAreaSelecting() const { return blackSelecting_; }
    ExposureButtonState exposureButtonState() const { return buttonState_; }
    QString optionSummaryText() const;
    QString focusText() const;

    CFractionNumberEdit* exposureEdit() const { return exposureEdit_; }
    QSlider* exposureSlider() const { return slider_; }
    QToolButton* stepDownButton() const { return stepDown_; }
    QToolButton* stepUpButton() const { return stepUp_; }
    QPushButton* aeButton() const { return ae_; }
    QCheckBox* contButton() const { return cont_; }
    QPushButton* showAreaButton() const { return showArea_; }
    QPushButton* centerButton() const { return center_; }
    QSpinBox* compensationBox() const { return compensation_; }
    QPushButton* exposureButton() const { return exposureButton_; }
    QPushButton* profileToggle() const { return profile_; }
    CMonitorBar* focusBar() const { return focusBar_; }
    QLabel* coolingLabel() const { return cooling_; }
    QLabel* modeLabel() const { return mode_; }
    QWidget* sheetFrame() const { return sheetFrame_; }
    // The settings sheet; made by InitialUpdate.
    CKroPropertySheet* settingsSheet() const { return sheet_; }

    // Messages with an OK button ("too short intervals", ...). Default: a message box.
    void setMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }
    // Shows a time-lapse run and calls `ended` with its result (0, -2) when it is over; false
    // when it cannot be shown. By default the run window.
    using TimeLapseRunner =
        std::function<bool(const TimeLapseRun&, std::function<void(int result)> ended)>;
    void setTimeLapseRunner(TimeLapseRunner runner) { timeLapseRunner_ = std::move(runner); }
    // The clock the run window keeps its schedule by; by default the program clock.
    void setRunClock(std::function<std::chrono::nanoseconds()> now) { runClock_ = std::move(now); }
    // The run window while a run is shown.
    CKroTimerRunDlg* runWindow() const { return runWindow_; }

signals:
    // The time-lapse settings recompute their totals (the exposure time changed).
    void timerTotalsChanged();
    // The photo settings page selects this entry in its sensitivity list.
    void sensitivitySelected(int sensitivity);
    // Every settings page refreshes its controls from the panel and the document.
    void pagesRefreshRequested();

protected:
    // The settings sheet takes the height the panel's own controls leave.
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the user chose where the setting in force may differ: colour balance and shading are
    // in force only with a value to apply, and a loaded setting file's shot count is shown
    // without being stored.
    struct Intent {
        bool colorBalance = false;
        bool shading = false;
        bool shadingLive = false;
        std::uint32_t totalShots = 0;
    };

    void buildControls();
    void copySettingsFromDocument();
    // keepExposureText: the box keeps what start-up put there (ExpString).
    void reloadSettings(bool keepExposureText = false);
    void startTimeLapse();
    bool showRunWindow(const TimeLapseRun& run, std::function<void(int)> ended);
    void stopTimeLapse();
    void endTimeLapse(int result);
    // The shot's end: auto exposure back as it was, the error reported or the picture printed.
    void finishShot(bool aeSwitchedOff, std::exception_ptr failure);
    void applyModeResolution();
    // Writes the option group; a change the camera must take is made with live view resting.
    void writeOptions(const OptionSettings& options);
    void applyDirectionCode();
    void setExposureBoxText(const std::string& text, bool caretToEnd = false);
    void setSliderPosition(int position);
    void setExposureControlsEnabled(bool enabled);
    void setExposureButtonState(ExposureButtonState state);
    void updateShowAreaIcon();
    void rebuildOptionSummary();
    void resetMeasuringTool();
    void refresh(std::uint32_t hints, bool stopLive = true);
    void showMessage(const QString& text);
    void onSliderAction(int action);
    void onProfileToggled(bool checked);
    void onCompensationChanged(int step);

    CKroDoc& doc_;
    FrameServices& frame_;

    Intent intent_;
    int gainGiven_ = -1;          // the sensitivity the camera was given last; -1: none yet
    std::uint32_t exposure_ = 0;  // camera units; may differ from ExposureTime until applied
    bool busy_ = false;
    bool liveWasRunning_ = false;
    bool whiteSelecting_ = false;
    bool blackSelecting_ = false;
    bool initialising_ = false;
    bool started_ = false;
    bool stored_ = false;
    bool triggerSwitchedOff_ = false;
    ExposureButtonState buttonState_ = ExposureButtonState::Exposure;
    FocusMeter meter_;

    CFractionNumberEdit* exposureEdit_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    QSlider* slider_ = nullptr;
    QToolButton* stepDown_ = nullptr;
    QToolButton* stepUp_ = nullptr;
    QPushButton* ae_ = nullptr;
    QCheckBox* cont_ = nullptr;
    QPushButton* showArea_ = nullptr;
    QPushButton* center_ = nullptr;
    QSpinBox* compensation_ = nullptr;
    QLabel* cooling_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* exposureButton_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* focusValue_ = nullptr;
    CMonitorBar* focusBar_ = nullptr;
    QPushButton* profile_ = nullptr;
    QWidget* sheetFrame_ = nullptr;
    CKroPropertySheet* sheet_ = nullptr;
    QTimer* focusTimer_ = nullptr;
    QTimer* oneShotTimer_ = nullptr;
    QTimer* contTimer_ = nullptr;

    std::function<void(const QString&)> message_;
    TimeLapseRunner timeLapseRunner_;
    CKroTimerRunDlg* runWindow_ = nullptr;
    std::function<std::chrono::nanoseconds()> runClock_;
    SaveSettings savedSave_;  // what a time-lapse run gives back at its end
    OptionSettings savedOptions_;
};

}  // namespace lumo
