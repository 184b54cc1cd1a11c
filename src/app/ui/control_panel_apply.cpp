// The control panel's settings-apply operations (what the settings pages, the maintenance
// window and the panel's own reload call), the reload after settings were loaded and the
// balance-area runs.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include "app/control_panel_logic.h"
#include "app/frame_services.h"
#include "app/ui/control_panel.h"
#include "app/ui/ui_pause.h"
#include "document/kro_doc.h"
#include "flow/hints.h"

namespace lumo {
namespace {

constexpr std::int16_t kFineFirst = 0;
constexpr std::int16_t kQuickFirst = 10;
constexpr std::int32_t kMaxShadingLevel = 100;  // the shading gain stays defined up to here
constexpr std::int16_t kProfileRowAfterTurn = 128;

std::uint32_t flag(int on) {
    return on != 0 ? 1 : 0;
}

}  // namespace

void CKroMainControlView::copySettingsFromDocument() {
    copy_.sensitivity = static_cast<int>(doc_.m_Sensitivity);
    exposure_ = doc_.m_ExposureTime;
    copy_.fineResolution = static_cast<int>(doc_.m_FinePhotoMode);
    copy_.quickResolution = static_cast<int>(doc_.m_QuickPhotoMode);
    copy_.fineMode = static_cast<int>(doc_.m_FineMode);
    copy_.fileFormat = static_cast<int>(doc_.m_FileFormat);
    copy_.autoSave = static_cast<int>(doc_.m_AutoSave);
    copy_.saveFolder = doc_.m_SaveFolder;
    copy_.savePrefix = doc_.m_SavePrefix;
    copy_.saveBody = doc_.m_SaveBody;
    copy_.liveWindowLeft = static_cast<int>(doc_.m_LiveWindowLeft);
    copy_.flip = static_cast<int>(doc_.m_Flip);
    copy_.direction = static_cast<int>(doc_.m_Direction);
    copy_.wbSampleRect = static_cast<int>(doc_.m_WBSampleRect);
    copy_.enableTimeLapse = static_cast<int>(doc_.m_EnableTimeLapse);
    copy_.hours = doc_.m_IntervalHour;
    copy_.minutes = doc_.m_IntervalMin;
    copy_.seconds = doc_.m_IntervalSec;
    copy_.totalShots = doc_.m_TotalShots;
    copy_.resizeSave = static_cast<int>(doc_.m_ResizeSave);
    copy_.resizeSaveSize = static_cast<int>(doc_.m_ResizeSaveSize);
    copy_.autoPrint = static_cast<int>(doc_.m_AutoPrint);
    copy_.colorMode = static_cast<int>(doc_.m_ColorMode);
    copy_.noiseCut = static_cast<int>(doc_.m_AutoNoiseReduction);
    copy_.colorBalance = doc_.m_RGBOption != 0;
    copy_.red = doc_.m_RGBRed;
    copy_.green = doc_.m_RGBGreen;
    copy_.blue = doc_.m_RGBBlue;
    copy_.shading = doc_.m_ShadingOption != 0;
    copy_.shadingLive = doc_.m_ShadingLive != 0;
    copy_.shadingLevel = doc_.m_ShadingLevel;
}

// ---- Reload ---------------------------------------------------------------------------------

void CKroMainControlView::reloadSettings(bool keepExposureText) {
    ApplySensitivity(static_cast<int>(doc_.m_Sensitivity));
    ApplyExposureUnits(doc_.m_ExposureTime);
    UpdateExposureRange(doc_.m_ExposureTable.GetEntryCount(), doc_.m_ExposureTable.GetUnitLabel());
    if (!keepExposureText) {
        UpdateExposureText(2);
    }
    ApplyFineResolution(static_cast<int>(doc_.m_FinePhotoMode));
    ApplyQuickResolution(static_cast<int>(doc_.m_QuickPhotoMode) - kQuickFirst);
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

    copy_.direction = static_cast<int>(doc_.m_Direction);
    copy_.flip = static_cast<int>(doc_.m_Flip);
    applyDirectionCode();

    copy_.noiseCut = static_cast<int>(doc_.m_AutoNoiseReduction);
    copy_.shading = doc_.m_ShadingOption != 0;
    copy_.shadingLive = doc_.m_ShadingLive != 0;
    copy_.shadingLevel = doc_.m_ShadingLevel;
    copy_.colorBalance = doc_.m_RGBOption != 0;
    copy_.red = doc_.m_RGBRed;
    copy_.green = doc_.m_RGBGreen;
    copy_.blue = doc_.m_RGBBlue;

    whiteSelecting_ = blackSelecting_ = false;
    doc_.m_whiteAreaSelecting = 0;
    doc_.m_blackAreaSelecting = 0;
    resetMeasuringTool();
    {
        const QSignalBlocker block(profile_);
        profile_->setChecked(doc_.m_ImageProfileState != 0);
    }
    emit pagesRefreshRequested();

    const bool showArea = doc_.m_AeAreaDisplayState != 0;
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
    if (ae_->isChecked() != aeOn) {
        {
            const QSignalBlocker block(ae_);
            ae_->setChecked(aeOn);
        }
        SwitchAutoExposure(true);
    }
    SetCompensation(CompensationFromSetting(doc_.m_AeCmp));
    refresh(hint::kLiveDisplay | hint::kProfile | hint::kRoutes);
}

// ---- Photo and save settings ----------------------------------------------------------------

void CKroMainControlView::applyModeResolution() {
    const UiPause pause(frame_);
    std::int16_t index = kFineFirst;
    if (copy_.fineMode != 0) {
        index = copy_.fineResolution >= 1 && copy_.fineResolution <= 9
                    ? static_cast<std::int16_t>(copy_.fineResolution)
                    : kFineFirst;
    } else {
        index = copy_.quickResolution >= 11 && copy_.quickResolution <= 13
                    ? static_cast<std::int16_t>(copy_.quickResolution)
                    : kQuickFirst;
    }
    doc_.SetResolution(index, 1, 2);
}

void CKroMainControlView::ApplyFineMode(int fine) {
    const int mode = fine != 0 ? 1 : 0;
    mode_->setText(mode != 0 ? QStringLiteral("Fine") : QStringLiteral("Quick"));
    if (mode == copy_.fineMode && static_cast<int>(doc_.m_FineMode) == mode) {
        return;
    }
    copy_.fineMode = mode;
    doc_.m_FineMode = static_cast<std::uint32_t>(mode);
    applyModeResolution();
}

void CKroMainControlView::ApplyFineResolution(int index) {
    if (index < 0 || index > 9) {
        return;
    }
    copy_.fineResolution = index;
    doc_.m_FinePhotoMode = static_cast<std::uint32_t>(index);
    if (copy_.fineMode != 0) {  // the Fine list is in use only in Fine mode
        applyModeResolution();
    }
}

void CKroMainControlView::ApplyQuickResolution(int choice) {
    if (choice < 0 || choice > 3) {
        return;
    }
    copy_.quickResolution = choice + kQuickFirst;
    doc_.m_QuickPhotoMode = static_cast<std::uint32_t>(copy_.quickResolution);
    if (copy_.fineMode == 0) {
        applyModeResolution();
    }
}

void CKroMainControlView::ApplySensitivity(int sensitivity) {
    if (sensitivity < 0 || sensitivity > 2) {
        return;
    }
    if (sensitivity != copy_.sensitivity) {
        const UiPause pause(frame_);
        doc_.SetGain(static_cast<std::int16_t>(sensitivity));
    }
    copy_.sensitivity = sensitivity;
    doc_.m_Sensitivity = static_cast<std::uint32_t>(sensitivity);
    emit sensitivitySelected(sensitivity);
}

void CKroMainControlView::ApplyExposureUnits(std::uint32_t units) {
    const UiPause pause(frame_);
    const LivePause live(frame_);
    exposure_ = units;
    doc_.SetExposure(units);
    doc_.m_ExposureTime = units;
}

void CKroMainControlView::ApplyFileFormat(int format) {
    if (format < 0 || format > 5) {
        return;
    }
    copy_.fileFormat = format;
    doc_.m_FileFormat = static_cast<std::uint32_t>(format);
}

void CKroMainControlView::ApplyAutoSave(int on) {
    const UiPause pause(frame_);
    copy_.autoSave = static_cast<int>(flag(on));
    doc_.m_AutoSave = flag(on);
    refresh(hint::kRoutes);
}

void CKroMainControlView::ApplySaveFolder(const std::string& text) {
    copy_.saveFolder = text;
    doc_.m_SaveFolder = text;
}

void CKroMainControlView::ApplySavePrefix(const std::string& text) {
    copy_.savePrefix = text;
    doc_.m_SavePrefix = text;
}

void CKroMainControlView::ApplySaveBody(const std::string& text) {
    copy_.saveBody = text;
    doc_.m_SaveBody = text;
}

// ---- Live picture ---------------------------------------------------------------------------

void CKroMainControlView::applyDirectionCode() {
    const UiPause pause(frame_);
    const LivePause live(frame_);
    doc_.SetDirectionCode(copy_.direction + (copy_.flip != 0 ? 4 : 0));
    doc_.SetFocusValueFrom3(0, 0, 0);
    ClearFocusMeter();
}

void CKroMainControlView::ApplyFlip(int flip) {
    copy_.flip = static_cast<int>(flag(flip));
    doc_.m_Flip = flag(flip);
    applyDirectionCode();
}

void CKroMainControlView::ApplyDirection(int direction) {
    if (direction < 0 || direction > 3 || direction == static_cast<int>(doc_.m_Direction)) {
        return;
    }
    copy_.direction = direction;
    doc_.m_Direction = static_cast<std::uint32_t>(direction);
    applyDirectionCode();
    const bool upright = direction == 0 || direction == 2;
    if (doc_.m_ImageProfileState != 0 && upright && doc_.m_ImageProfilePosition > 512) {
        // The row would lie below an upright live picture.
        doc_.SetProfileRow(kProfileRowAfterTurn);
        refresh(hint::kLiveDisplay | hint::kProfile | hint::kRoutes);
    }
}

void CKroMainControlView::ApplyWBSampleRect(int rectangle) {
    const int value = static_cast<int>(flag(rectangle));
    if (value == copy_.wbSampleRect && doc_.m_WBSampleRect == flag(value)) {
        return;
    }
    copy_.wbSampleRect = value;
    doc_.m_WBSampleRect = flag(value);
    if (whiteSelecting_) {
        doc_.SetMeasuringTool(value != 0 ? 3 : 2);
        refresh(hint::kLiveDisplay);
    }
}

void CKroMainControlView::ApplyTone(int toneId) {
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
    if (size < 0 || size > 2) {
        return;
    }
    doc_.SetAeAreaPreset(static_cast<std::uint32_t>(size));
    refresh(hint::kLiveDisplay | hint::kRoutes);
}

void CKroMainControlView::ApplyColorBalance(int on) {
    const UiPause pause(frame_);
    copy_.colorBalance = on != 0;
    const bool anyValue = copy_.red != 0 || copy_.green != 0 || copy_.blue != 0;
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.on = balance.live = copy_.colorBalance && anyValue;
    doc_.SetColourBalance(balance);
    refresh(hint::kColour | hint::kRoutes);
}

void CKroMainControlView::ApplyRGBRed(std::int16_t value) {
    copy_.red = value;
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.red = value;
    doc_.SetColourBalance(balance);
}

void CKroMainControlView::ApplyRGBGreen(std::int16_t value) {
    copy_.green = value;
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.green = value;
    doc_.SetColourBalance(balance);
}

void CKroMainControlView::ApplyRGBBlue(std::int16_t value) {
    copy_.blue = value;
    ColourBalanceSettings balance = doc_.ColourBalance();
    balance.blue = value;
    doc_.SetColourBalance(balance);
}

// ---- Timer ----------------------------------------------------------------------------------

void CKroMainControlView::ApplyInterval(std::uint32_t hours, std::uint32_t minutes,
                                        std::uint32_t seconds) {
    copy_.hours = hours;
    copy_.minutes = minutes;
    copy_.seconds = seconds;
    TimeLapseSettings timer = doc_.TimeLapse();
    timer.hours = hours;
    timer.minutes = minutes;
    timer.seconds = seconds;
    doc_.SetTimeLapse(timer);
}

void CKroMainControlView::ApplyTotalShots(std::uint32_t count) {
    copy_.totalShots = count;
    if (doc_.m_settingsLoading.load() == 0) {
        TimeLapseSettings timer = doc_.TimeLapse();
        timer.totalShots = count;
        doc_.SetTimeLapse(timer);
    }
}

// ---- Options --------------------------------------------------------------------------------

void CKroMainControlView::ApplyResizeSave(int on) {
    copy_.resizeSave = static_cast<int>(flag(on));
    doc_.m_ResizeSave = flag(on);
    refresh(hint::kResize | hint::kRoutes);
    rebuildOptionSummary();
}

void CKroMainControlView::ApplyResizeSaveSize(int size) {
    if (size < 0 || size > 2) {
        return;
    }
    copy_.resizeSaveSize = size;
    doc_.m_ResizeSaveSize = static_cast<std::uint32_t>(size);
    refresh(hint::kResize);
    rebuildOptionSummary();
}

void CKroMainControlView::ApplyAutoPrint(int on) {
    copy_.autoPrint = static_cast<int>(flag(on));
    doc_.m_AutoPrint = flag(on);
    refresh(hint::kRoutes);
    rebuildOptionSummary();
}

void CKroMainControlView::ApplyEnhance(int on) {
    {
        const UiPause pause(frame_);
        const LivePause live(frame_);
        doc_.m_AutoEnhance = flag(on);
        doc_.ApplyEnhancement();
    }
    rebuildOptionSummary();
    refresh(hint::kRoutes);
}

void CKroMainControlView::ApplyContrastOffset(int value) {
    doc_.m_ContrastOffset = static_cast<std::uint32_t>(value);
    rebuildOptionSummary();
}

void CKroMainControlView::ApplyLevelOffset(int value) {
    doc_.m_LevelOffset = static_cast<std::uint32_t>(value);
    rebuildOptionSummary();
}

void CKroMainControlView::ApplySharpnessOffset(int value) {
    doc_.m_SharpnessOffset = static_cast<std::uint32_t>(value);
    rebuildOptionSummary();
}

void CKroMainControlView::ApplyEnhanceLive(int on) {
    {
        const UiPause pause(frame_);
        const LivePause live(frame_);
        doc_.m_AutoEnhanceLive = flag(on);
        doc_.ApplyEnhancement();
    }
    refresh(hint::kRoutes);
}

void CKroMainControlView::ApplyColorMode(int mode) {
    if (mode < 0 || mode > 2) {
        return;
    }
    copy_.colorMode = mode;
    doc_.m_ColorMode = static_cast<std::uint32_t>(mode);
    doc_.SetColorMode(mode == 1 ? 1 : 0);
    doc_.SetInvertColorMode(mode == 2 ? 1 : 0);
}

void CKroMainControlView::ApplyCooling(int on) {
    cooling_->setVisible(on == 0);
    doc_.SetCooling(flag(on));
}

void CKroMainControlView::ApplyShading(int on) {
    copy_.shading = on != 0;
    ShadingSettings shading = doc_.Shading();
    shading.on = copy_.shading && copy_.shadingLevel != 0;
    doc_.SetShading(shading);
    rebuildOptionSummary();
    if (copy_.shading) {
        // The tables are rebuilt as an operation of the frame (live view paused, its window
        // animating); the routes follow once they exist.
        frame_.RecalculateShading([this] { refresh(hint::kRoutes, false); });
    } else {
        refresh(hint::kShading | hint::kRoutes);
    }
}

void CKroMainControlView::ApplyShadingLive(int on) {
    {
        const UiPause pause(frame_);
        const LivePause live(frame_);
        copy_.shadingLive = on != 0;
        ShadingSettings shading = doc_.Shading();
        shading.live = copy_.shadingLive && copy_.shadingLevel != 0;
        doc_.SetShading(shading);
    }
    refresh(hint::kShading | hint::kRoutes);
}

void CKroMainControlView::ApplyShadingLevel(std::int32_t level) {
    const std::int32_t limited =
        level < 0 ? 0 : (level > kMaxShadingLevel ? kMaxShadingLevel : level);
    copy_.shadingLevel = limited;
    ShadingSettings shading = doc_.Shading();
    shading.level = limited;
    if (limited != 0) {
        shading.on = copy_.shading;
        shading.live = copy_.shadingLive;
    }
    doc_.SetShading(shading);
}

void CKroMainControlView::rebuildOptionSummary() {
    status_->setText(QString::fromStdString(OptionSummary(
        copy_.shading, doc_.m_ResizeSave != 0, doc_.m_ResizeSaveSize, doc_.m_AutoPrint != 0,
        doc_.m_EnableTimeLapse != 0, doc_.m_AutoEnhance != 0)));
}

QString CKroMainControlView::optionSummaryText() const {
    return status_->text();
}

// ---- Measuring tool, line profile, AE area ----------------------------------------------------

void CKroMainControlView::resetMeasuringTool() {
    doc_.SetMeasuringTool(doc_.m_ImageProfileState != 0 ? 1 : 0);
}

void CKroMainControlView::onProfileToggled(bool checked) {
    if (whiteSelecting_) {
        // The line profile cannot be switched while a white-balance area is being chosen.
        const QSignalBlocker block(profile_);
        profile_->setChecked(!checked);
        return;
    }
    doc_.m_ImageProfileState = checked ? 1 : 0;
    resetMeasuringTool();
    refresh(hint::kLiveDisplay | hint::kProfile | hint::kRoutes);
}

void CKroMainControlView::updateShowAreaIcon() {
    showArea_->setIcon(style()->standardIcon(showArea_->isChecked() ? QStyle::SP_DialogYesButton
                                                                    : QStyle::SP_DialogNoButton));
}

// ---- Balance areas and runs -------------------------------------------------------------------

void CKroMainControlView::ToggleBalanceArea(bool black) {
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
    if (!black && !doc_.WhiteBalanceRectSet()) {
        showMessage(QString::fromLatin1(kWhiteBalanceAreaText));
        return;
    }
    doc_.ClearPendingError();
    doc_.SetFocusValueFrom3(0, 0, 0);
    ClearFocusMeter();
    // The frame pauses live view and disables the window while the balance is measured.
    frame_.Balance(black, [this](int, std::exception_ptr failure) {
        int code = 0;
        int subCode = 0;
        if (doc_.GetPendingError(code, subCode)) {
            FocusExposureButton();
            frame_.ReportError(code, subCode);
        } else if (failure) {
            showMessage(QString::fromStdString(ShotExceptionMessage(failure)));
        }
    });
}

void CKroMainControlView::EndBalanceArea(bool black) {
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
