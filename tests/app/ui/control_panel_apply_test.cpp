/*
 * Exercises the control panel's Apply operations through the PanelTest fixture. The fixture
 * records the refresh hints and events the panel sends to its frame, the messages it shows, and
 * the document fields and camera settings it changes. Tests check that each change refreshes the
 * right receivers, pauses live view around camera changes, and leaves unchanged values alone. They
 * also cover the reload of loaded settings, timer mode, starting a time-lapse run and the
 * balance-area tools.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/control_panel_logic.h"
#include "app/ui/control_panel.h"
#include "app/ui/fraction_number_edit.h"
#include "panel_fixture.h"

namespace lumo {
namespace {

using testing_support::PanelTest;
using Events = std::vector<std::string>;

TEST_F(PanelTest, ApplyOperationsRefreshTheirReceivers) {
    using namespace hint;
    auto& panel = makePanel();
    // Each case pairs an Apply call with the exact sequence of hints it must send to the frame.
    struct Case {
        const char* name;
        std::function<void()> apply;
        std::vector<std::uint32_t> hints;
    } cases[] = {
        {"AutoSave", [&] { panel.ApplyAutoSave(1); }, {kRoutes}},
        {"ResizeSave", [&] { panel.ApplyResizeSave(1); }, {kResize | kRoutes}},
        {"ResizeSaveSize", [&] { panel.ApplyResizeSaveSize(1); }, {kResize | kRoutes}},
        {"AutoPrint", [&] { panel.ApplyAutoPrint(1); }, {kResize | kRoutes}},
        {"Enhance", [&] { panel.ApplyEnhance(1); }, {kResize | kRoutes}},
        {"EnhanceLive", [&] { panel.ApplyEnhanceLive(1); }, {kResize | kRoutes}},
        {"FocusTarget", [&] { panel.ApplyFocusTarget(0); }, {kLiveDisplay | kRoutes}},
        {"FocusDocking", [&] { panel.ApplyFocusDocking(0); }, {kLiveDisplay}},
        {"AeAreaSize", [&] { panel.ApplyAeAreaSize(2); }, {kLiveDisplay | kRoutes}},
        {"ColorBalance", [&] { panel.ApplyColorBalance(1); }, {}},  // no value to apply yet
        {"Red", [&] { panel.ApplyRGBRed(20); }, {kColour | kRoutes}},
        {"ShadingLive", [&] { panel.ApplyShadingLive(1); }, {kShading | kRoutes}},
        {"Shading off", [&] { panel.ApplyShading(0); }, {kShading | kRoutes}},
        {"FileFormat", [&] { panel.ApplyFileFormat(3); }, {kRoutes}},
        {"SaveFolder", [&] { panel.ApplySaveFolder("/tmp/x"); }, {kRoutes}},
        {"Interval", [&] { panel.ApplyInterval(0, 1, 2); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are cleared before each case, so only that case's hints are compared.
        clearRecords();
        c.apply();
        // The hints are compared as a whole vector. An empty vector, as for ColorBalance and
        // Interval, means no refresh at all.
        EXPECT_EQ(frame_.hints, c.hints);
    }
    EXPECT_EQ(doc_->m_AutoSave, 1u);
    EXPECT_EQ(doc_->m_ResizeSaveSize, 1u);
    EXPECT_EQ(doc_->m_AeAreaDisplaySize, 2u);
    EXPECT_EQ(doc_->m_FileFormat, 3u);
    EXPECT_EQ(doc_->m_IntervalSec, 2u);
    // The summary lists options left switched on by the cases above, each on its own line after a
    // leading newline.
    EXPECT_EQ(panel.optionSummaryText(), QStringLiteral("\nR:50%\nPrint\nEnhance"));
}

TEST_F(PanelTest, ChangesThatTouchTheCameraPauseLive) {
    frame_.live = true;
    auto& panel = makePanel();
    panel.ApplyEnhance(1);
    // The routes are rebuilt while live view still rests for the camera.
    EXPECT_EQ(frame_.events, (Events{"ui:0", "live:0", "refresh:130:stop", "live:1", "ui:1"}));
    // An offset reaches the camera as soon as it is set, not at the next switch of the option.
    clearRecords();
    panel.ApplyContrastOffset(3);
    EXPECT_EQ(doc_->CameraControl().GetContrastEnhance(), 3u);
    // Mode 1 comes from Enhance having been switched on just before. The offset reaches the camera
    // without waiting for another Apply of the option.
    EXPECT_EQ(doc_->CameraControl().GetContrastEnhanceMode(), 1);
    clearRecords();
    panel.ApplyExposureUnits(units(0.1));
    EXPECT_EQ(cameraExposure(), units(0.1));
    // An exposure change pauses live view but sends no refresh.
    EXPECT_EQ(frame_.events, (Events{"ui:0", "live:0", "live:1", "ui:1"}));
    // Exactly one exposure is sent to the camera.
    EXPECT_EQ(exposuresSent(), 1);
}

TEST_F(PanelTest, UnchangedValuesDoNothing) {
    auto& panel = makePanel();
    // Each call passes the value the document already holds.
    panel.ApplyFineMode(static_cast<int>(doc_->m_FineMode));
    panel.ApplyDirection(static_cast<int>(doc_->m_Direction));
    panel.ApplyWBSampleRect(static_cast<int>(doc_->m_WBSampleRect));
    panel.ApplyPanelExposure();
    EXPECT_TRUE(frame_.events.empty());
    EXPECT_TRUE(host_.hints.empty());
}

TEST_F(PanelTest, ModeAndResolutions) {
    auto& panel = makePanel();
    panel.ApplyFineMode(0);
    EXPECT_EQ(doc_->m_FineMode, 0u);
    // Quick mode takes the buffer size from the Quick setting, 10 at this point.
    EXPECT_EQ(doc_->m_ShootBufferSize, 10);
    EXPECT_EQ(panel.modeLabel()->text(), QStringLiteral("Quick"));
    panel.ApplyQuickResolution(2);
    // Quick resolution 2 is stored as photo mode 12, and the buffer follows because Quick mode is
    // active.
    EXPECT_EQ(doc_->m_QuickPhotoMode, 12u);
    EXPECT_EQ(doc_->m_ShootBufferSize, 12);
    panel.ApplyFineResolution(9);  // stored; the camera keeps the Quick size
    EXPECT_EQ(doc_->m_FinePhotoMode, 9u);
    EXPECT_EQ(doc_->m_ShootBufferSize, 12);
    panel.ApplyFineMode(1);
    // Switching to Fine takes its stored resolution into the buffer.
    EXPECT_EQ(doc_->m_ShootBufferSize, 9);
}

TEST_F(PanelTest, SensitivityGoesToTheCameraOnlyWhenItChanges) {
    auto& panel = makePanel();
    QSignalSpy selected(&panel, &CKroMainControlView::sensitivitySelected);
    // The unchanged value sends no hints.
    panel.ApplySensitivity(static_cast<int>(doc_->m_Sensitivity));
    EXPECT_TRUE(host_.hints.empty());
    panel.ApplySensitivity(2);
    EXPECT_EQ(doc_->m_Sensitivity, 2u);
    EXPECT_EQ(doc_->m_GainLevel, 2);
    // The signal fires on both calls, including the unchanged one. Only the hints depend on a
    // change.
    EXPECT_EQ(selected.count(), 2);
}

TEST_F(PanelTest, DirectionAndFlipMakeTheDirectionCode) {
    auto& panel = makePanel();
    panel.ApplyFlip(1);
    panel.ApplyDirection(1);
    // With flip on, direction 1 gives code 5. With flip off, the same direction gives 1.
    EXPECT_EQ(doc_->m_RotateReverseMode, 5);
    panel.ApplyFlip(0);
    EXPECT_EQ(doc_->m_RotateReverseMode, 1);
    // Back upright with the profile row below the live picture: the row moves up.
    doc_->m_ImageProfileState = 1;
    doc_->m_ImageProfilePosition = 600;
    clearRecords();
    panel.ApplyDirection(0);
    // The profile row moves from 600 to 128 when the picture turns back upright.
    EXPECT_EQ(doc_->m_ImageProfilePosition, 128);
    EXPECT_EQ(frame_.hints.back(), 0x822u);
}

TEST_F(PanelTest, ColorModeAndColourBalance) {
    auto& panel = makePanel();
    panel.ApplyColorMode(2);
    // Colour mode 2 sets inversion without monochrome. Mode 1 sets monochrome and clears
    // inversion.
    EXPECT_EQ(doc_->m_MonochromeMode, 0u);
    EXPECT_EQ(doc_->m_InvertColorMode, 1u);
    panel.ApplyColorMode(1);
    EXPECT_EQ(doc_->m_MonochromeMode, 1u);
    EXPECT_EQ(doc_->m_InvertColorMode, 0u);

    panel.ApplyColorBalance(1);  // all three values 0: nothing to correct
    EXPECT_EQ(doc_->m_RGBOption, 0u);
    // The panel shows balance as on even though the document option stays 0.
    EXPECT_TRUE(panel.ColorBalanceOn());
    panel.ApplyRGBRed(-4);
    EXPECT_EQ(doc_->m_RGBOption, 0u);  // a value alone does not switch it
    panel.ApplyColorBalance(1);
    // Balance is switched on only once it is applied while a value is non-zero.
    EXPECT_EQ(doc_->m_RGBOption, 1u);
    EXPECT_EQ(doc_->m_RGBLive, 1u);
}

TEST_F(PanelTest, ShadingNeedsALevel) {
    auto& panel = makePanel();
    panel.ApplyShadingLevel(0);
    panel.ApplyShading(1);
    EXPECT_EQ(doc_->m_ShadingOption, 0u);
    // Level 0 leaves shading off, though one shading run was still requested.
    EXPECT_EQ(frame_.shadingRuns, 1);
    panel.ApplyShadingLevel(20);
    // Setting a usable level afterwards switches the waiting shading request on.
    EXPECT_EQ(doc_->m_ShadingOption, 1u);
    panel.ApplyShadingLevel(5000);  // the gain stays defined
    // Levels are capped at 100.
    EXPECT_EQ(doc_->m_ShadingLevel, 100);
    EXPECT_EQ(panel.optionSummaryText().split('\n').front(), QStringLiteral("Shading"));
}

TEST_F(PanelTest, CoolingNoticeAndTotalShotsDuringALoad) {
    auto& panel = makePanel();
    panel.ApplyCooling(0);
    // Cooling off shows the notice; cooling on hides it.
    EXPECT_FALSE(panel.coolingLabel()->isHidden());
    EXPECT_EQ(doc_->m_Cooling, 0u);
    panel.ApplyCooling(1);
    EXPECT_TRUE(panel.coolingLabel()->isHidden());

    panel.ApplyTotalShots(7);
    EXPECT_EQ(doc_->m_TotalShots, 7u);
    doc_->m_settingsLoading = 1;
    panel.ApplyTotalShots(9);
    // While settings load, the document keeps 7. The new count lives only in the panel.
    EXPECT_EQ(doc_->m_TotalShots, 7u);
    EXPECT_EQ(panel.PanelTotalShots(), 9u);
}

TEST_F(PanelTest, ReloadAppliesLoadedSettings) {
    auto& panel = makePanel();
    QSignalSpy pages(&panel, &CKroMainControlView::pagesRefreshRequested);
    doc_->m_ExposureTime = units(0.5);
    doc_->m_AutoPrint = 1;
    doc_->m_AeCont = 1;
    doc_->m_AeOn = 1;
    doc_->m_whiteAreaSelecting = 1;
    // Only hint 0x10000 reloads the settings.
    panel.OnUpdate(0x800);  // any other hint changes nothing
    EXPECT_TRUE(frame_.events.empty());
    panel.OnUpdate(0x10000);
    EXPECT_EQ(cameraExposure(), units(0.5));
    // 0.5 s is shown as the fraction "1/2".
    EXPECT_EQ(panel.exposureEdit()->text(), QStringLiteral("1/2"));
    EXPECT_TRUE(panel.optionSummaryText().contains(QStringLiteral("Print")));
    EXPECT_TRUE(panel.aeButton()->isChecked());
    EXPECT_EQ(doc_->m_AeCont, 1u);
    EXPECT_EQ(doc_->CameraControl().GetAutoExposureMode(), 1);
    // A pending white-area selection is cancelled by the reload.
    EXPECT_EQ(doc_->m_whiteAreaSelecting.load(), 0u);
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(frame_.hints.back(), 0x822u);
}

TEST_F(PanelTest, TimerModeSwitchesTheButtonAndTheTrigger) {
    doc_->m_ExternalTrigger = 1;
    auto& panel = makePanel();
    panel.SetTimerMode(true);
    // The repeated call toggles the trigger no further.
    panel.SetTimerMode(true);  // once per switching on
    EXPECT_EQ(panel.exposureButton()->text(), QStringLiteral("START"));
    EXPECT_EQ(frame_.triggerToggles, 1);
    doc_->m_ExternalTrigger = 0;  // the frame switched it off
    panel.SetTimerMode(false);
    EXPECT_EQ(panel.exposureButton()->text(), QStringLiteral("EXPOSURE"));
    // Switching timer mode off toggles the trigger a second time.
    EXPECT_EQ(frame_.triggerToggles, 2);
}

TEST_F(PanelTest, TimeLapseStartChecksAndRestoresSaving) {
    auto& panel = makePanel();
    std::vector<TimeLapseRun> runs;
    int answer = 0;
    std::uint32_t autoSaveDuringRun = 0;
    // Stands in for the run window. Answer -1 refuses the start; otherwise the run is recorded,
    // the saving state during the run is noted, and the run ends at once with `answer`.
    panel.setTimeLapseRunner([&](const TimeLapseRun& run, std::function<void(int)> ended) {
        if (answer == -1) {
            return false;
        }
        runs.push_back(run);
        autoSaveDuringRun = doc_->m_AutoSave;
        EXPECT_TRUE(frame_.timeLapse);
        ended(answer);
        return true;
    });
    panel.ApplyExposureUnits(units(3.0));
    panel.ApplyTotalShots(5);
    panel.SetTimerMode(true);
    frame_.live = true;

    panel.ApplyInterval(0, 0, 7);
    panel.OnExposureButton();
    // A 3 s exposure needs at least 8 s.
    EXPECT_EQ(messages_, Events{"too short intervals\nThe interval must be at least 8 s: the "
                                "exposure (3 s in whole seconds) + 5 s."});
    EXPECT_TRUE(runs.empty());

    panel.ApplyInterval(0, 0, 8);
    panel.OnExposureButton();
    ASSERT_EQ(runs.size(), 1u);
    // The run gets the 3 s exposure as its minimum interval.
    EXPECT_EQ(runs[0].minimumInterval, 3);
    EXPECT_EQ(runs[0].shots, 5u);
    EXPECT_EQ(autoSaveDuringRun, 1u);
    // Auto-save is on during the run and restored to 0 afterwards.
    EXPECT_EQ(doc_->m_AutoSave, 0u);
    // The running flag is cleared again once the run ends.
    EXPECT_EQ(doc_->m_timeLapseRunning.load(), 0u);
    EXPECT_EQ(frame_.captures, 0);  // the run window takes the shots

    answer = -1;
    panel.OnExposureButton();
    // A refused start is reported as error 500:1.
    EXPECT_EQ(frame_.reports, Events{"500:1"});

    panel.ApplyTotalShots(0);
    messages_.clear();
    panel.OnExposureButton();
    // A total of 0 shots is refused before any run starts.
    EXPECT_EQ(messages_, Events{"set shot counts"});
    EXPECT_FALSE(panel.IsBusy());
    // After the refusal the panel is idle again and the frame's time-lapse state is off.
    EXPECT_FALSE(frame_.timeLapse);
}

TEST_F(PanelTest, BalanceAreasAndRuns) {
    frame_.live = true;
    auto& panel = makePanel();
    panel.ToggleBalanceArea(false);
    // A white area (false) uses measuring tool 3. A black area (true) uses tool 4.
    EXPECT_EQ(doc_->MeasuringTool(), 3);
    EXPECT_EQ(doc_->m_whiteAreaSelecting.load(), 1u);
    // The line profile cannot be switched meanwhile.
    QTest::mouseClick(panel.profileToggle(), Qt::LeftButton);
    // The line profile cannot be switched on during area selection.
    EXPECT_FALSE(panel.profileToggle()->isChecked());

    panel.RunBalance(false);  // no area chosen yet
    // Running balance with no area chosen only shows the area message; no balance runs.
    EXPECT_EQ(messages_, Events{kWhiteBalanceAreaText});
    EXPECT_EQ(frame_.balances, 0);
    panel.EndBalanceArea(false);
    EXPECT_EQ(doc_->MeasuringTool(), 0);
    EXPECT_EQ(doc_->m_whiteAreaSelecting.load(), 0u);
    // Ending the selection resets the tool and leaves live view on.
    EXPECT_TRUE(frame_.live);

    clearRecords();
    // The balance run leaves a pending error, which must be reported after it.
    frame_.onBalance = [&](bool) { doc_->SetPendingError(300, 4); };
    panel.ToggleBalanceArea(true);
    EXPECT_EQ(doc_->MeasuringTool(), 4);
    panel.RunBalance(true);
    panel.EndBalanceArea(true);
    EXPECT_EQ(frame_.balances, 1);
    EXPECT_EQ(frame_.reports, Events{"300:4"});
    EXPECT_EQ(frame_.eventsFrom("balance:black"),
              (Events{"balance:black", "report", "refresh:2050:stop"}));
}

TEST_F(PanelTest, ProfileToggleSetsTheMeasuringTool) {
    auto& panel = makePanel();
    QTest::mouseClick(panel.profileToggle(), Qt::LeftButton);
    EXPECT_EQ(doc_->m_ImageProfileState, 1u);
    EXPECT_EQ(doc_->MeasuringTool(), 1);
    // Switching the profile on sets measuring tool 1 and sends the single hint 0x822.
    EXPECT_EQ(frame_.hints, std::vector<std::uint32_t>{0x822});
    panel.TickFocusMeter();
    // With the profile on, the focus meter shows "N/A".
    EXPECT_EQ(panel.focusText(), QStringLiteral("N/A"));  // no focus meter with the profile
}

}  // namespace
}  // namespace lumo
