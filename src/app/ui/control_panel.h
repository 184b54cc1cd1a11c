#pragma once

#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "app/focus_meter.h"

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
    std::uint32_t PanelTotalShots() const { return copy_.totalShots; }
    bool ColorBalanceOn() const { return copy_.colorBalance; }
    bool ShadingOn() const { return copy_.shading; }
    bool ShadingLiveOn() const { return copy_.shadingLive; }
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
    // Runs the time-lapse run window modally; answers -1 when it cannot be shown. Until one is
    // set, a run cannot be shown.
    void setTimeLapseRunner(std::function<int(const TimeLapseRun&)> runner) {
        timeLapseRunner_ = std::move(runner);
    }

signals:
    // The time-lapse settings recompute their totals (the exposure time changed).
    void timerTotalsChanged();
    // The photo settings page selects this entry in its sensitivity list.
    void sensitivitySelected(int sensitivity);
    // Every settings page refreshes its controls from the panel and the document.
    void pagesRefreshRequested();

private:
    // The settings the pages edit, as the panel last applied them.
    struct Copies {
        int sensitivity = -1;
        int fineResolution = 0;
        int quickResolution = 10;
        int fineMode = 1;
        int fileFormat = 4;
        int autoSave = 0;
        std::string saveFolder, savePrefix, saveBody;
        int liveWindowLeft = 0;
        int flip = 0;
        int direction = 0;
        int wbSampleRect = 1;
        int enableTimeLapse = 0;
        std::uint32_t hours = 0, minutes = 0, seconds = 0;
        std::uint32_t totalShots = 0;
        int resizeSave = 0;
        int resizeSaveSize = 0;
        int autoPrint = 0;
        int colorMode = 0;
        int noiseCut = 0;
        bool colorBalance = false;
        std::int16_t red = 0, green = 0, blue = 0;
        bool shading = false;
        bool shadingLive = false;
        std::int32_t shadingLevel = 0;
    };

    void buildControls();
    void copySettingsFromDocument();
    // keepExposureText: the box keeps what start-up put there (ExpString).
    void reloadSettings(bool keepExposureText = false);
    void startTimeLapse();
    // The shot's end: auto exposure back as it was, the error reported or the picture printed.
    void finishShot(bool aeSwitchedOff, std::exception_ptr failure);
    void applyModeResolution();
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

    Copies copy_;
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
    std::function<int(const TimeLapseRun&)> timeLapseRunner_;
};

}  // namespace lumo
