// The control panel's settings-apply operations (what the settings pages, the maintenance
// window and the panel's own reload call), the reload after settings were loaded and the
// balance-area runs.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include <optional>

#include "app/control_panel_logic.h"
#include "app/frame_services.h"
#include "app/ui/control_panel.h"
#include "app/ui/ui_pause.h"
#include "document/kro_doc.h"
#include "flow/hints.h"

namespace lumo {
namespace {

// The two lists share one index range: Fine uses 0 to 9 and Quick starts at 10, so a Quick choice
// c is stored in the document as c + 10 (choice 2 becomes 12).
constexpr std::int16_t kFineFirst = 0;
constexpr std::int16_t kQuickFirst = 10;
// ApplyShadingLevel clamps every requested level into 0..kMaxShadingLevel, so 150 becomes 100 and
// -5 becomes 0.
constexpr std::int32_t kMaxShadingLevel = 100;  // the shading gain stays defined up to here
// Row given to the line profile when ApplyDirection turns the picture upright while the stored row
// lies beyond 512.
constexpr std::int16_t kProfileRowAfterTurn = 128;

// Any nonzero value becomes 1, so the document's flags hold only 0 or 1 and the equality checks in
// ApplyFineMode and ApplyWBSampleRect work: ApplyFineMode(5) stores 1, and a later
// ApplyFineMode(7) returns early.
std::uint32_t flag(int on) {
    return on != 0 ? 1 : 0;
}

}  // namespace

// Takes the exposure, the colour balance and shading switches and the shot count from the
// document's current settings into exposure_ and intent_, which later Apply calls use as the
// user's wish.
void CKroMainControlView::copySettingsFromDocument() {
    exposure_ = doc_.m_ExposureTime;
    const ColourBalanceSettings balance = doc_.ColourBalance();
    intent_.colorBalance = balance.on;
    const ShadingSettings shading = doc_.Shading();
    intent_.shading = shading.on;
    intent_.shadingLive = shading.live;
    intent_.totalShots = doc_.m_TotalShots;
}

// ---- Reload ---------------------------------------------------------------------------------

void CKroMainControlView::reloadSettings(bool keepExposureText) {
    // Pushes each loaded setting through the same Apply methods the settings pages call, so camera
    // gain, resolution, save and option side effects match a user change; keepExposureText leaves
    // the exposure text untouched.
    ApplySensitivity(static_cast<int>(doc_.m_Sensitivity));
    ApplyExposureUnits(doc_.m_ExposureTime);
    UpdateExposureRange(doc_.m_ExposureTable.GetEntryCount(), doc_.m_ExposureTable.GetUnitLabel());
    if (!keepExposureText) {
        UpdateExposureText(2);
    }
    ApplyFineResolution(static_cast<int>(doc_.m_FinePhotoMode));
    // The document holds 10..13; the subtraction gives the choice 0..3 that ApplyQuickResolution
    // adds kQuickFirst back to.
    ApplyQuickResolution(static_cast<int>(doc_.m_QuickPhotoMode) - kQuickFirst);
    // ApplyFineMode reapplies the resolution only when the flag changes, which after a load it
    // often does not, hence the explicit call below.
    ApplyFineMode(static_cast<int>(doc_.m_FineMode));
    applyModeResolution();  // as choosing the mode anew in the photo settings does
    ApplyFileFormat(static_cast<int>(doc_.m_FileFormat));
    ApplyAutoSave(static_cast<int>(doc_.m_AutoSave));
    ApplySaveFolder(doc_.m_SaveFolder);
    ApplySavePrefix(doc_.m_SavePrefix);
    ApplySaveBody(doc_.m_SaveBody);
    ApplyWBSampleRect(static_cast<int>(doc_.m_WBSampleRect));
    ApplyInterval(doc_.m_IntervalHour, doc_.m_IntervalMin, doc_.m_IntervalSec);
    ApplyTotalShots(doc_.m_TotalShots);
    ApplyResizeSave(static_cast<int>(doc_.m_ResizeSave));
    ApplyResizeSaveSize(static_cast<int>(doc_.m_ResizeSaveSize));
    ApplyAutoPrint(static_cast<int>(doc_.m_AutoPrint));
    ApplyContrastOffset(static_cast<int>(doc_.m_ContrastOffset));
    ApplyLevelOffset(static_cast<int>(doc_.m_LevelOffset));
    ApplySharpnessOffset(static_cast<int>(doc_.m_SharpnessOffset));
    ApplyEnhance(static_cast<int>(doc_.m_AutoEnhance));
    ApplyColorMode(static_cast<int>(doc_.m_ColorMode));
    ApplyFocusTarget(static_cast<int>(doc_.m_FocusTargetState));
    ApplyFocusDocking(static_cast<int>(doc_.m_FocusTargetDocking));
    SetTimerMode(doc_.m_EnableTimeLapse != 0);

    // Direction and flip are sent together here because ApplyDirection returns early when the
    // loaded direction equals the stored one.
    applyDirectionCode();

    // The wishes come from the raw option flags, since the on and live flags in the settings
    // structs may have been forced off by a zero level or zero balance values.
    intent_.shading = doc_.m_ShadingOption != 0;
    intent_.shadingLive = doc_.m_ShadingLive != 0;
    intent_.colorBalance = doc_.m_RGBOption != 0;

    // Any balance-area selection from before the reload ends, and the measuring tool goes back to
    // the profile setting.
    whiteSelecting_ = blackSelecting_ = false;
    doc_.m_whiteAreaSelecting = 0;
    doc_.m_blackAreaSelecting = 0;
    resetMeasuringTool();
    {
        // Blocking keeps onProfileToggled from running; the document already holds the loaded
        // profile state.
        const QSignalBlocker block(profile_);
        profile_->setChecked(doc_.m_ImageProfileState != 0);
    }
    emit pagesRefreshRequested();

    const bool showArea = doc_.m_AeAreaDisplayState != 0;
    // Only a real change touches the icon and the live display.
    if (showArea_->isChecked() != showArea) {
        const QSignalBlocker block(showArea_);
        showArea_->setChecked(showArea);
        updateShowAreaIcon();
        refresh(hint::kLiveDisplay, false);
    }
    // "Cont." first, so that the AE handling keeps the loaded AeCont.
    {
        const QSignalBlocker block(cont_);
        cont_->setChecked(doc_.m_AeCont != 0);
    }
    const bool aeOn = doc_.m_AeOn != 0;
    // The toggle's signal is blocked so that the switch runs once, through the explicit
    // SwitchAutoExposure call, and only when the AE state actually changes.
    if (ae_->isChecked() != aeOn) {
        {
            const QSignalBlocker block(ae_);
            ae_->setChecked(aeOn);
        }
        SwitchAutoExposure(true);
    }
    SetCompensation(CompensationFromSetting(doc_.m_AeCmp));
    // One refresh of the live display, profile and routes covers all the changes made above.
    refresh(hint::kLiveDisplay | hint::kProfile | hint::kRoutes);
}

// ---- Photo and save settings ----------------------------------------------------------------

void CKroMainControlView::applyModeResolution() {
    // Picks the index from the list of the active mode; a stored value outside that list falls
    // back to the list's first entry, e.g. Quick mode with 14 gives 10 and Fine mode with 12 gives
    // 0. The UI pause is held while the camera takes the resolution.
    const UiPause pause(frame_);
    const auto fine = static_cast<std::int16_t>(doc_.m_FinePhotoMode);
    const auto quick = static_cast<std::int16_t>(doc_.m_QuickPhotoMode);
    std::int16_t index = kFineFirst;
    if (doc_.m_FineMode != 0) {
        index = fine >= 1 && fine <= 9 ? fine : kFineFirst;
    } else {
        index = quick >= 11 && quick <= 13 ? quick : kQuickFirst;
    }
    doc_.SetResolution(index, 1, 2);
}

void CKroMainControlView::ApplyFineMode(int fine) {
    const std::uint32_t mode = flag(fine);
    // The label is set even when the mode is unchanged, so a reload always shows the stored mode.
    mode_->setText(mode != 0 ? QStringLiteral("Fine") : QStringLiteral("Quick"));
    if (doc_.m_FineMode == mode) {
        return;
    }
    doc_.m_FineMode = mode;
    applyModeResolution();
}

void CKroMainControlView::ApplyFineResolution(int index) {
    // Indexes outside 0..9 are ignored without any message.
    if (index < 0 || index > 9) {
        return;
    }
    doc_.m_FinePhotoMode = static_cast<std::uint32_t>(index);
    if (doc_.m_FineMode != 0) {  // the Fine list is in use only in Fine mode
        applyModeResolution();
    }
}

void CKroMainControlView::ApplyQuickResolution(int choice) {
    // Choices outside 0..3 are ignored; a valid choice is stored shifted by kQuickFirst.
    if (choice < 0 || choice > 3) {
        return;
    }
    doc_.m_QuickPhotoMode = static_cast<std::uint32_t>(choice + kQuickFirst);
    if (doc_.m_FineMode == 0) {
        applyModeResolution();
    }
}

void CKroMainControlView::ApplySensitivity(int sensitivity) {
    // Only 0..2 are accepted.
    if (sensitivity < 0 || sensitivity > 2) {
        return;
    }
    // The camera gain is set, under a UI pause, only when the value differs from the last one
    // given; the document field and the signal are updated on every valid call.
    if (sensitivity != gainGiven_) {
        const UiPause pause(frame_);
        doc_.SetGain(static_cast<std::int16_t>(sensitivity));
    }
    gainGiven_ = sensitivity;
    doc_.m_Sensitivity = static_cast<std::uint32_t>(sensitivity);
    emit sensitivitySelected(sensitivity);
}

void CKroMainControlView::ApplyExposureUnits(std::uint32_t units) {
    // Both the UI and the live view are paused while the camera takes the exposure; exposure_ and
    // the document then hold the same units.
    const UiPause pause(frame_);
    const LivePause live(frame_);
    exposure_ = units;
    doc_.SetExposure(units);
    doc_.m_ExposureTime = units;
}

void CKroMainControlView::ApplyFileFormat(int format) {
    // Formats outside 0..6 are ignored. Each save setter copies the whole SaveSettings, changes
    // one field and writes it back, so the other fields keep their values.
    if (format < 0 || format > 6) {
        return;
    }
    SaveSettings save = doc_.Save();
    save.fileFormat = static_cast<std::uint32_t>(format);
    doc_.SetSave(save);
}

void CKroMainControlView::ApplyAutoSave(int on) {
    const UiPause pause(frame_);
    SaveSettings save = doc_.Save();
    save.autoSave = on != 0;
    doc_.SetSave(save);
}

void CKroMainControlView::ApplySaveFolder(const std::string& text) {
    SaveSettings save = doc_.Save();
    save.folder = text;
    doc_.SetSave(save);
}

void CKroMainControlView::ApplySavePrefix(const std::string& text) {
    SaveSettings save = doc_.Save();
    save.prefix = text;
    doc_.SetSave(save);
}

void CKroMainControlView::ApplySaveBody(const std::string& text) {
    SaveSettings save = doc_.Save();
    save.body = text;
    doc_.SetSave(save);
}

// ---- Live picture ---------------------------------------------------------------------------

void CKroMainControlView::applyDirectionCode() {
    const UiPause pause(frame_);
    const LivePause live(frame_);
    // The code adds 4 to the direction when flipped, so direction 2 flipped gives 6. After each
    // change the focus value is zeroed and the meter cleared.
    doc_.SetDirectionCode(static_cast<int>(doc_.m_Direction) + (doc_.m_Flip != 0 ? 4 : 0));
    doc_.SetFocusValueFrom3(0, 0, 0);
    ClearFocusMeter();
}

void CKroMainControlView::ApplyFlip(int flip) {
    doc_.m_Flip = flag(flip);
    applyDirectionCode();
}

void CKroMainControlView::ApplyDirection(int direction) {
    // Returns without effect for directions outside 0..3 or equal to the current one.
    if (direction < 0 || direction > 3 || direction == static_cast<int>(doc_.m_Direction)) {
        return;
    }
    doc_.m_Direction = static_cast<std::uint32_t>(direction);
    applyDirectionCode();
    // Directions 0 and 2 count as upright: turning to 2 with the profile on and its row at 600
    // moves the row to 128 and refreshes.
    const bool upright = direction == 0 || direction == 2;
    if (doc_.m_ImageProfileState != 0 && upright && doc_.m_ImageProfilePosition > 512) {
        // The row would lie below an upright live picture.
        doc_.SetProfileRow(kProfileRowAfterTurn);
        refresh(hint::kLiveDisplay | hint::kProfile | hint::kRoutes);
    }
}

void CKroMainControlView::ApplyWBSampleRect(int rectangle) {
    // An unchanged value returns early, so the measuring tool is left alone.
    const std::uint32_t value = flag(rectangle);
    if (doc_.m_WBSampleRect == value) {
        return;
    }
    doc_.m_WBSampleRect = value;
    // While a white area is being chosen, the tool follows the shape: 3 for a rectangle, 2
    // otherwise.
    if (whiteSelecting_) {
        doc_.SetMeasuringTool(value != 0 ? 3 : 2);
        refresh(hint::kLiveDisplay);
    }
}

void CKroMainControlView::ApplyTone(int toneId) {
    // Each known tone id maps to one gamma, e.g. 1037 gives 0.30; an unknown id returns before
    // m_Tone or the gamma change.
    double gamma = 0.0;
    switch (toneId) {
        case 1034:
            gamma = 0.45;
            break;
        case 1035:
            gamma = 1.0;
            break;
        case 1037:
            gamma = 0.30;
            break;
        case 1038:
            gamma = 0.70;
            break;
        case 1039:
            gamma = 1.50;
            break;
        default:
            return;
    }
    doc_.m_Tone = static_cast<std::uint32_t>(toneId);
    doc_.SetGamma(gamma);
}

void CKroMainControlView::ApplyFocusTarget(int on) {
    // Toggling the target zeroes the focus value and clears the meter, as a direction change does.
    doc_.m_FocusTargetState = flag(on);
    doc_.SetFocusValueFrom3(0, 0, 0);
    ClearFocusMeter();
    refresh(hint::kLiveDisplay | hint::kRoutes);
}

void CKroMainControlView::ApplyFocusDocking(int on) {
    doc_.m_FocusTargetDocking = flag(on);
    refresh(hint::kLiveDisplay);
}

void CKroMainControlView::ApplyAeAreaSize(int size) {
    // Sizes outside 0..2 are ignored.
    if (size < 0 || size > 2) {
        return;
    }
    doc_.SetAeAreaPreset(static_cast<std::uint32_t>(size));
    refresh(hint::kLiveDisplay | hint::kRoutes);
}

void CKroMainControlView::ApplyColorBalance(int on) {
    // Balance is on and live only when the user wants it and at least one of red, green and blue
    // is nonzero: asking for it with 0, 0, 0 stores it off while intent_ keeps true.
    const UiPause pause(frame_);
    intent_.colorBalance = on != 0;
    ColourBalanceSettings balance = doc_.ColourBalance();
    const bool anyValue = balance.red != 0 || balance.green != 0 || balance.blue != 0;
    balance.on = balance.live = intent_.colorBalance && anyValue;
    doc_.SetColourBalance(balance);
}

void CKroMainControlView::ApplyRGBRed(std::int16_t value) {
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.red = value;
    doc_.SetColourBalance(balance);
}

void CKroMainControlView::ApplyRGBGreen(std::int16_t value) {
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.green = value;
    doc_.SetColourBalance(balance);
}

void CKroMainControlView::ApplyRGBBlue(std::int16_t value) {
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.blue = value;
    doc_.SetColourBalance(balance);
}

// ---- Timer ----------------------------------------------------------------------------------

void CKroMainControlView::ApplyInterval(std::uint32_t hours, std::uint32_t minutes,
                                        std::uint32_t seconds) {
    // The interval fields are written together in one read-modify-write of the time-lapse
    // settings.
    TimeLapseSettings timer = doc_.TimeLapse();
    timer.hours = hours;
    timer.minutes = minutes;
    timer.seconds = seconds;
    doc_.SetTimeLapse(timer);
}

void CKroMainControlView::ApplyTotalShots(std::uint32_t count) {
    intent_.totalShots = count;
    // While settings are loading only intent_ takes the count; the document's time-lapse settings
    // are left as loaded.
    if (doc_.m_settingsLoading.load() == 0) {
        TimeLapseSettings timer = doc_.TimeLapse();
        timer.totalShots = count;
        doc_.SetTimeLapse(timer);
    }
}

// ---- Options --------------------------------------------------------------------------------

void CKroMainControlView::writeOptions(const OptionSettings& options) {
    // Identical options return at once: no pause, no write, no summary rebuild.
    const OptionSettings before = doc_.Options();
    if (options == before) {
        return;
    }
    // Only an enhancement or colour mode change pauses the UI and live view; other options such as
    // resizing or auto print are written directly. The pauses end with the block, before the
    // summary is rebuilt.
    const bool camera = !options.SameEnhancement(before) || options.colorMode != before.colorMode;
    {
        // The camera takes an enhancement or colour mode change with live view resting.
        std::optional<UiPause> pause;
        std::optional<LivePause> live;
        if (camera) {
            pause.emplace(frame_);
            live.emplace(frame_);
        }
        doc_.SetOptions(options);
    }
    rebuildOptionSummary();
}

void CKroMainControlView::ApplyResizeSave(int on) {
    // Each option setter copies the whole OptionSettings, changes one field and passes it to
    // writeOptions.
    OptionSettings options = doc_.Options();
    options.resizeSave = on != 0;
    writeOptions(options);
}

void CKroMainControlView::ApplyResizeSaveSize(int size) {
    if (size < 0 || size > 2) {
        return;
    }
    OptionSettings options = doc_.Options();
    options.resizeSaveSize = static_cast<std::uint32_t>(size);
    writeOptions(options);
}

void CKroMainControlView::ApplyAutoPrint(int on) {
    OptionSettings options = doc_.Options();
    options.autoPrint = on != 0;
    writeOptions(options);
}

void CKroMainControlView::ApplyEnhance(int on) {
    OptionSettings options = doc_.Options();
    options.autoEnhance = on != 0;
    writeOptions(options);
}

void CKroMainControlView::ApplyContrastOffset(int value) {
    OptionSettings options = doc_.Options();
    options.contrastOffset = static_cast<std::uint32_t>(value);
    writeOptions(options);
}

void CKroMainControlView::ApplyLevelOffset(int value) {
    OptionSettings options = doc_.Options();
    options.levelOffset = static_cast<std::uint32_t>(value);
    writeOptions(options);
}

void CKroMainControlView::ApplySharpnessOffset(int value) {
    OptionSettings options = doc_.Options();
    options.sharpnessOffset = static_cast<std::uint32_t>(value);
    writeOptions(options);
}

void CKroMainControlView::ApplyEnhanceLive(int on) {
    OptionSettings options = doc_.Options();
    options.autoEnhanceLive = on != 0;
    writeOptions(options);
}

void CKroMainControlView::ApplyColorMode(int mode) {
    // Modes outside 0..2 are ignored.
    if (mode < 0 || mode > 2) {
        return;
    }
    OptionSettings options = doc_.Options();
    options.colorMode = static_cast<std::uint32_t>(mode);
    writeOptions(options);
}

void CKroMainControlView::ApplyCooling(int on) {
    // The cooling widget is shown while cooling is off and hidden while it is on.
    cooling_->setVisible(on == 0);
    doc_.SetCooling(flag(on));
}

void CKroMainControlView::ApplyShading(int on) {
    intent_.shading = on != 0;
    ShadingSettings shading = doc_.Shading();
    // Shading is on only with a nonzero level; the summary reads intent_.shading, so it shows the
    // wish even at level 0.
    shading.on = intent_.shading && shading.level != 0;
    doc_.SetShading(shading);
    rebuildOptionSummary();
    if (intent_.shading) {
        // The tables are rebuilt as an operation of the frame (live view paused, its window
        // animating); the routes follow once they exist.
        frame_.RecalculateShading([this] { refresh(hint::kRoutes, false); });
    } else {
        refresh(hint::kShading | hint::kRoutes);
    }
}

void CKroMainControlView::ApplyShadingLive(int on) {
    {
        // The pauses end with this block, so the refresh below runs with live view resumed.
        const UiPause pause(frame_);
        const LivePause live(frame_);
        intent_.shadingLive = on != 0;
        ShadingSettings shading = doc_.Shading();
        shading.live = intent_.shadingLive && shading.level != 0;
        doc_.SetShading(shading);
    }
    refresh(hint::kShading | hint::kRoutes);
}

void CKroMainControlView::ApplyShadingLevel(std::int32_t level) {
    // The clamped level is stored; only a nonzero level restores on and live from intent_, while
    // level 0 leaves them as they were.
    const std::int32_t limited =
        level < 0 ? 0 : (level > kMaxShadingLevel ? kMaxShadingLevel : level);
    ShadingSettings shading = doc_.Shading();
    shading.level = limited;
    if (limited != 0) {
        shading.on = intent_.shading;
        shading.live = intent_.shadingLive;
    }
    doc_.SetShading(shading);
}

void CKroMainControlView::rebuildOptionSummary() {
    // Built from intent_.shading and the document's option fields.
    status_->setText(QString::fromStdString(OptionSummary(
        intent_.shading, doc_.m_ResizeSave != 0, doc_.m_ResizeSaveSize, doc_.m_AutoPrint != 0,
        doc_.m_EnableTimeLapse != 0, doc_.m_AutoEnhance != 0)));
}

QString CKroMainControlView::optionSummaryText() const {
    // Returns the summary as last built by rebuildOptionSummary.
    return status_->text();
}

// ---- Measuring tool, line profile, AE area ----------------------------------------------------

void CKroMainControlView::resetMeasuringTool() {
    // Tool 1 while the line profile is on, 0 otherwise; used whenever no balance area is being
    // chosen.
    doc_.SetMeasuringTool(doc_.m_ImageProfileState != 0 ? 1 : 0);
}

void CKroMainControlView::onProfileToggled(bool checked) {
    if (whiteSelecting_) {
        // The line profile cannot be switched while a white-balance area is being chosen.
        const QSignalBlocker block(profile_);
        // The toggle is put back with signals blocked so that this slot does not run a second
        // time.
        profile_->setChecked(!checked);
        return;
    }
    doc_.m_ImageProfileState = checked ? 1 : 0;
    resetMeasuringTool();
    refresh(hint::kLiveDisplay | hint::kProfile | hint::kRoutes);
}

void CKroMainControlView::updateShowAreaIcon() {
    // The icon shows a yes or no mark for the check state.
    showArea_->setIcon(style()->standardIcon(showArea_->isChecked() ? QStyle::SP_DialogYesButton
                                                                    : QStyle::SP_DialogNoButton));
}

// ---- Balance areas and runs -------------------------------------------------------------------

void CKroMainControlView::ToggleBalanceArea(bool black) {
    // Toggles only the chosen kind; with both active white wins (tool 3 over 4), and with neither
    // the tool returns to the profile setting.
    const UiPause pause(frame_);
    if (black) {
        blackSelecting_ = !blackSelecting_;
        doc_.m_blackAreaSelecting = blackSelecting_ ? 1 : 0;
    } else {
        whiteSelecting_ = !whiteSelecting_;
        doc_.m_whiteAreaSelecting = whiteSelecting_ ? 1 : 0;
    }
    if (whiteSelecting_) {
        doc_.SetMeasuringTool(3);
    } else if (blackSelecting_) {
        doc_.SetMeasuringTool(4);
    } else {
        resetMeasuringTool();
    }
    refresh(hint::kLiveDisplay | hint::kRoutes);
}

void CKroMainControlView::RunBalance(bool black) {
    // A white run needs a white-balance rectangle; without one only a message is shown. A black
    // run needs none.
    if (!black && !doc_.WhiteBalanceRectSet()) {
        showMessage(QString::fromLatin1(kWhiteBalanceAreaText));
        return;
    }
    // The pending error is cleared first so the callback sees only errors from this run.
    doc_.ClearPendingError();
    doc_.SetFocusValueFrom3(0, 0, 0);
    ClearFocusMeter();
    // The frame pauses live view and disables the window while the balance is measured.
    frame_.Balance(black, [this, black](int, std::exception_ptr failure) {
        // A pending document error takes precedence: focus returns to the exposure button and the
        // frame reports it; otherwise an exception from the run is shown as a message.
        int code = 0;
        int subCode = 0;
        if (doc_.GetPendingError(code, subCode)) {
            FocusExposureButton();
            frame_.ReportError(code, subCode);
        } else if (failure) {
            showMessage(QString::fromStdString(ShotExceptionMessage(failure)));
        }
        // After every white run, failed or not, the pages are asked to refresh.
        if (!black) {
            emit pagesRefreshRequested();  // the Live page says which balance is in force
        }
    });
}

void CKroMainControlView::EndBalanceArea(bool black) {
    // Ends the chosen kind's selection; the tool returns to the profile setting (1 or 0), and
    // focus goes back to the exposure button.
    resetMeasuringTool();
    if (black) {
        blackSelecting_ = false;
        doc_.m_blackAreaSelecting = 0;
    } else {
        whiteSelecting_ = false;
        doc_.m_whiteAreaSelecting = 0;
    }
    refresh(hint::kLiveDisplay | hint::kRoutes);
    FocusExposureButton();
}

}  // namespace lumo
