/*
 * Drives the exposure control panel through its widgets and public slots against a fixture that
 * records what the main frame and the camera are asked to do. Each test sets fixture fields on
 * frame_ or doc_ first, then builds the panel with makePanel(), acts on it, and checks the frame
 * records, the doc_ fields and the widget state. Shot tests hook frame_.onCapture to look at the
 * panel while the capture is running. Exposure-time tests call clearRecords() before each action
 * so that exposuresSent() counts only that action.
 */
#include "app/ui/control_panel.h"

#include "app/control_panel_logic.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <system_error>

#include "app/ui/fraction_number_edit.h"
#include "app/ui/monitor_bar.h"
#include "panel_fixture.h"

namespace lumo {
namespace {

using testing_support::PanelTest;
using Events = std::vector<std::string>;

// ---- EXPOSURE ---------------------------------------------------------------------------------

TEST_F(PanelTest, ExposureTakesOneShotWithItsStepsInOrder) {
    // Live view runs before the shot so the test can check that it is running again afterwards.
    frame_.live = true;
    auto& panel = makePanel();
    bool busyDuringShot = false;
    bool shootingLook = false;
    // onCapture runs inside the capture, the only moment when the busy flag and the Shooting look
    // of the button can be seen.
    frame_.onCapture = [&] {
        busyDuringShot = panel.IsBusy();
        shootingLook =
            panel.exposureButtonState() == CKroMainControlView::ExposureButtonState::Shooting;
    };
    QTest::mouseClick(panel.exposureButton(), Qt::LeftButton);
    EXPECT_EQ(frame_.captures, 1);
    EXPECT_TRUE(busyDuringShot);
    EXPECT_TRUE(shootingLook);
    // Pausing live view and disabling the window are the frame's part of the operation.
    EXPECT_EQ(frame_.events, (Events{"capture"}));
    // After the shot, the live flag, the busy flag and the button look are all back to their start
    // values, and no error was reported.
    EXPECT_TRUE(frame_.live);
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_EQ(panel.exposureButtonState(), CKroMainControlView::ExposureButtonState::Exposure);
    EXPECT_TRUE(frame_.reports.empty());
}

TEST_F(PanelTest, PressesWhileBusyAreIgnored) {
    auto& panel = makePanel();
    frame_.onCapture = [&] {
        // Both presses arrive while the first shot is still in progress; the single capture shows
        // they were dropped, not queued.
        panel.OnExposureButton();  // the external trigger's command during the shot
        QTest::mouseClick(panel.exposureButton(), Qt::LeftButton);
    };
    panel.OnExposureButton();
    EXPECT_EQ(frame_.captures, 1);

    // With the frame busy, the panel refuses before recording anything, so the event record stays
    // empty as well as the capture count.
    frame_.busy = true;  // the main frame runs another route
    frame_.events.clear();
    panel.OnExposureButton();
    EXPECT_EQ(frame_.captures, 1);
    EXPECT_TRUE(frame_.events.empty());
}

TEST_F(PanelTest, ContinuousAutoExposureIsOffForTheShotOnly) {
    auto& panel = makePanel();
    // Checking Cont. before AE selects continuous auto exposure, which the camera control reports
    // as mode 1.
    QTest::mouseClick(panel.contButton(), Qt::LeftButton);
    QTest::mouseClick(panel.aeButton(), Qt::LeftButton);
    ASSERT_EQ(doc_->m_AeOn, 1u);
    ASSERT_EQ(doc_->CameraControl().GetAutoExposureMode(), 1);
    ASSERT_FALSE(panel.exposureSlider()->isEnabled());

    int modeDuringShot = -1;
    bool checkedDuringShot = true;
    // During the shot the camera mode reads 0 and the AE button is unchecked; after it, both
    // return, and so do the document's AE flags.
    frame_.onCapture = [&] {
        modeDuringShot = doc_->CameraControl().GetAutoExposureMode();
        checkedDuringShot = panel.aeButton()->isChecked();
    };
    panel.OnExposureButton();
    EXPECT_EQ(modeDuringShot, 0);
    EXPECT_FALSE(checkedDuringShot);
    EXPECT_EQ(doc_->CameraControl().GetAutoExposureMode(), 1);
    EXPECT_TRUE(panel.aeButton()->isChecked());
    EXPECT_EQ(doc_->m_AeOn, 1u);
    EXPECT_EQ(doc_->m_AeCont, 1u);
    // The manual controls stay locked while auto exposure runs.
    EXPECT_FALSE(panel.exposureSlider()->isEnabled());
    EXPECT_FALSE(panel.exposureEdit()->isEnabled());
}

TEST_F(PanelTest, FailedShotIsReportedOnceAndThePanelStaysUsable) {
    frame_.live = true;
    auto& panel = makePanel();
    // The error is set from inside the capture, so the panel finds it only after the capture
    // returns and reports it once as "100:2", right after the capture event.
    frame_.onCapture = [&] { doc_->SetPendingError(100, 2); };
    panel.OnExposureButton();
    EXPECT_EQ(frame_.reports, Events{"100:2"});
    EXPECT_EQ(frame_.eventsFrom("capture"), (Events{"capture", "report"}));
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_FALSE(frame_.busy);

    // The second shot clears the error, so captures rise to two while reports stay at one; a
    // report follows only a pending error.
    frame_.onCapture = [&] { doc_->ClearPendingError(); };
    panel.OnExposureButton();
    EXPECT_EQ(frame_.captures, 2);
    EXPECT_EQ(frame_.reports.size(), 1u);
}

TEST_F(PanelTest, ExceptionDuringTheShotIsShownAndThePanelRecovers) {
    frame_.live = true;
    auto& panel = makePanel();
    // The capture switches live view off and then throws; the panel still restarts live view,
    // which is the last frame event, and maps ENOSPC to the DiskFull message.
    frame_.onCapture = [&] {
        frame_.live = false;
        throw std::system_error(ENOSPC, std::generic_category());
    };
    panel.OnExposureButton();
    EXPECT_EQ(messages_, Events{"DiskFull"});
    EXPECT_TRUE(frame_.live);
    EXPECT_FALSE(panel.IsBusy());
    EXPECT_FALSE(frame_.busy);
    EXPECT_EQ(frame_.events.back(), "live:1");
    EXPECT_EQ(panel.exposureButtonState(), CKroMainControlView::ExposureButtonState::Exposure);
}

TEST_F(PanelTest, AutoPrintAfterASuccessfulShot) {
    doc_->m_AutoPrint = 1;
    auto& panel = makePanel();
    // m_lastResult is set inside the shot; a print follows only a result of 1, so the second shot,
    // with 0, leaves prints at one.
    frame_.onCapture = [&] { doc_->m_lastResult = 1; };
    panel.OnExposureButton();
    EXPECT_EQ(frame_.prints, 1);
    frame_.onCapture = [&] { doc_->m_lastResult = 0; };
    panel.OnExposureButton();
    EXPECT_EQ(frame_.prints, 1);
}

// ---- Exposure time ----------------------------------------------------------------------------

TEST_F(PanelTest, TypedExposureIsSentOnceOnEnter) {
    auto& panel = makePanel();
    struct Case {
        const char* typed;
        double sent;        // seconds the camera gets
        double stored;      // seconds kept as ExposureTime
        const char* shown;  // box afterwards
    } cases[] = {
        {"1/100", 0.01, 0.01, "1/100"},
        {"1.5", 1.5, 2.0, "1.5"},  // whole seconds stored above one second
        {"100", 60.0, 60.0, "60"},
        {"60", 60.0, 60.0, "60"},
        {"0", 6.25e-5, 6.25e-5, "1/16000"},
    };
    // The rows show the rules: times above one second are sent as typed but stored as whole
    // seconds (1.5 is stored as 2.0 while the box keeps 1.5), and times are held between 1/16000 s
    // (6.25e-5) and 60 s, so 100 gives 60 and 0 gives 1/16000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Start from another time so that every case changes the camera.
        panel.ApplyExposureUnits(units(0.5));
        clearRecords();
        panel.exposureEdit()->clear();
        QTest::keyClicks(panel.exposureEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(panel.exposureEdit(), Qt::Key_Return);
        // Return only posts the change; processEvents delivers it, and after that exactly one
        // exposure has gone to the camera.
        EXPECT_EQ(exposuresSent(), 0);  // the notice is posted
        QApplication::processEvents();
        EXPECT_EQ(exposuresSent(), 1);
        // The camera value is the seconds times the document's ExposureScale, truncated to uint32;
        // for 0.01 s that is one hundredth of the scale.
        EXPECT_EQ(cameraExposure(),
                  static_cast<std::uint32_t>(c.sent * static_cast<double>(doc_->ExposureScale())));
        EXPECT_EQ(doc_->m_ExposureTime, units(c.stored));
        EXPECT_EQ(panel.PanelExposure(), units(c.stored));
        EXPECT_EQ(panel.exposureEdit()->text(), QString::fromLatin1(c.shown));
        // The send is bracketed by the frame events "ui:0" first and "ui:1" last.
        EXPECT_EQ(frame_.events.front(), "ui:0");
        EXPECT_EQ(frame_.events.back(), "ui:1");
    }
}

TEST_F(PanelTest, NonFiniteTypedExposureNeverReachesTheCamera) {
    auto& panel = makePanel();
    panel.ApplyExposureUnits(units(0.01));
    const QString inForce = QStringLiteral("1/100");
    // Both texts parse to non-finite values; the starting time of 0.01 s is set once, before the
    // loop, and must survive both of them.
    for (const char* typed : {"1/0", "0/0"}) {
        SCOPED_TRACE(typed);
        clearRecords();
        panel.exposureEdit()->setText(QString::fromLatin1(typed));
        QTest::keyClick(panel.exposureEdit(), Qt::Key_Return);
        QApplication::processEvents();
        // Nothing is sent and the stored 0.01 s is kept.
        EXPECT_EQ(exposuresSent(), 0);
        EXPECT_EQ(doc_->m_ExposureTime, units(0.01));
        EXPECT_EQ(panel.exposureEdit()->text(), inForce);  // the time in force again
    }
}

TEST_F(PanelTest, SliderKeysSendOneExposureEach) {
    auto& panel = makePanel();
    QSlider* slider = panel.exposureSlider();
    const ExposureTable& table = doc_->m_ExposureTable;
    slider->setFocus();
    struct Case {
        Qt::Key key;
        int move;  // expected change of position
    } cases[] = {  // line and page steps are a tenth of the 45 entries
                 {Qt::Key_Right, 4},
                 {Qt::Key_Left, -4},
                 {Qt::Key_PageUp, 4},
                 {Qt::Key_PageDown, -4},
                 {Qt::Key_Up, 4}};
    // With the 45-entry table, every key moves the slider four positions and applies the new entry
    // at once, as one send.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int from = slider->value();
        clearRecords();
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->value(), from + c.move);
        EXPECT_EQ(exposuresSent(), 1);
        // The stored time and the box text both come from the table entry at the new position; the
        // text passes through FilterFractionText.
        EXPECT_EQ(doc_->m_ExposureTime, units(*table.GetEntrySeconds(slider->value())));
        EXPECT_EQ(panel.exposureEdit()->text(),
                  QString::fromStdString(FilterFractionText(table.GetEntryText(slider->value()))));
    }
    // Moving the slider from the program applies nothing.
    clearRecords();
    // UpdateExposureRange refills the slider from the table before the position is set from code.
    panel.UpdateExposureRange(table.GetEntryCount(), table.GetUnitLabel());
    slider->setValue(3);
    EXPECT_EQ(exposuresSent(), 0);
}

TEST_F(PanelTest, DraggingAppliesOnlyWhenReleased) {
    auto& panel = makePanel();
    QSlider* slider = panel.exposureSlider();
    clearRecords();
    // While the slider is held down, position changes only track the handle; release applies the
    // entry at sliderPosition, once.
    slider->setSliderDown(true);
    slider->triggerAction(QAbstractSlider::SliderMove);
    slider->setSliderPosition(slider->value() + 2);
    EXPECT_EQ(exposuresSent(), 0);
    slider->setSliderDown(false);  // emits sliderReleased
    EXPECT_EQ(exposuresSent(), 1);
    EXPECT_EQ(doc_->m_ExposureTime,
              units(*doc_->m_ExposureTable.GetEntrySeconds(slider->sliderPosition())));
}

TEST_F(PanelTest, StepButtonsSendOneExposureEach) {
    auto& panel = makePanel();
    const int from = panel.exposureSlider()->value();
    // The move is counted from the first position: up goes to from + 1, then down returns to from,
    // and each press sends one exposure.
    for (auto [button, move] :
         {std::pair{panel.stepUpButton(), 1}, std::pair{panel.stepDownButton(), 0}}) {
        clearRecords();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(exposuresSent(), 1);
        EXPECT_EQ(panel.exposureSlider()->value(), from + move);
        EXPECT_EQ(doc_->m_ExposureTime, units(*doc_->m_ExposureTable.GetEntrySeconds(from + move)));
    }
}

TEST_F(PanelTest, EmptyExposureTableHasNoEntryToStepTo) {
    // With no entries, the slider and the step buttons are disabled, and none of the slider-based
    // calls below sends anything.
    doc_->m_ExposureTable.setExplicitEntries({});
    auto& panel = makePanel();
    EXPECT_FALSE(panel.exposureSlider()->isEnabled());
    EXPECT_FALSE(panel.stepUpButton()->isEnabled());
    panel.StepExposure(1);
    panel.StepExposure(-1);
    panel.ApplySliderChoice();
    panel.UpdateExposureText(1);
    EXPECT_EQ(exposuresSent(), 0);
    // A typed time still works.
    panel.exposureEdit()->setText(QStringLiteral("2"));
    // A typed time needs no table entry, so 2 s is sent and stored.
    panel.ApplyTypedExposure();
    EXPECT_EQ(exposuresSent(), 1);
    EXPECT_EQ(doc_->m_ExposureTime, units(2.0));
}

// ---- Auto exposure ----------------------------------------------------------------------------

TEST_F(PanelTest, OneShotAutoExposureIsReadBackOnceAndSwitchedOff) {
    auto& panel = makePanel();
    QTest::mouseClick(panel.aeButton(), Qt::LeftButton);  // "Cont." unchecked: one shot
    EXPECT_EQ(doc_->m_AeOn, 1u);
    EXPECT_FALSE(panel.exposureEdit()->isEnabled());
    // The camera reports 0.25 s, as if auto exposure had chosen it.
    doc_->CameraControl().SetExposureTime(units(0.25));
    // Reading back with true ends the one-shot run: AE is unchecked, m_AeOn goes to 0, the edit is
    // enabled and shows 1/4, and the slider moves to the entry for 0.25 s.
    panel.ReadBackAutoExposure(true);
    EXPECT_FALSE(panel.aeButton()->isChecked());
    EXPECT_EQ(doc_->m_AeOn, 0u);
    EXPECT_TRUE(panel.exposureEdit()->isEnabled());
    EXPECT_EQ(panel.exposureEdit()->text(), QStringLiteral("1/4"));
    EXPECT_EQ(doc_->m_ExposureTime, units(0.25));
    EXPECT_EQ(*doc_->m_ExposureTable.GetEntrySeconds(panel.exposureSlider()->value()), 0.25);

    doc_->CameraControl().SetExposureTime(units(1.0));
    // With false, the box text is still refreshed from the camera; here 1 s is shown as "1".
    panel.ReadBackAutoExposure(false);
    EXPECT_EQ(panel.exposureEdit()->text(), QStringLiteral("1"));
}

TEST_F(PanelTest, CompensationStepsStopAtTheLimitsAndFollowTheCamera) {
    auto& panel = makePanel();
    QTest::mouseClick(panel.contButton(), Qt::LeftButton);
    QTest::mouseClick(panel.aeButton(), Qt::LeftButton);
    QSpinBox* box = panel.compensationBox();
    // Twelve steps up stop at +8, and twenty steps down stop at -8.
    for (int i = 0; i < 12; ++i) {
        box->stepUp();
    }
    EXPECT_EQ(box->text(), QStringLiteral("+8"));
    EXPECT_EQ(doc_->m_AeCmp, 8u);
    for (int i = 0; i < 20; ++i) {
        box->stepDown();
    }
    EXPECT_EQ(box->text(), QStringLiteral("-8"));
    // m_AeCmp keeps the signed step in an unsigned field, so -8 is read back through an int32
    // cast.
    EXPECT_EQ(static_cast<std::int32_t>(doc_->m_AeCmp), -8);
}

// ---- Focus meter ------------------------------------------------------------------------------

TEST_F(PanelTest, FocusMeterRangesAndNotInUse) {
    auto& panel = makePanel();
    // A focus target state of 1 turns the meter on; setting it to 0 later shows N/A and an empty
    // bar.
    doc_->m_FocusTargetState = 1;
    doc_->SetFocusValueFrom3(100, 100, 100);
    // In the low range the text shows the value, and the bar gets 300 from three readings of 100.
    panel.TickFocusMeter();
    EXPECT_EQ(panel.focusText(), QStringLiteral("100"));
    EXPECT_EQ(panel.focusBar()->currentValue(), 300);
    // Large readings switch the bar to a range starting at 1000, and currentValue then counts from
    // that low end.
    doc_->SetFocusValueFrom3(3000, 3000, 3000);
    panel.TickFocusMeter();
    EXPECT_EQ(panel.focusBar()->rangeLow(), 1000);
    EXPECT_EQ(panel.focusBar()->currentValue(), 1643 - 1000);
    doc_->m_FocusTargetState = 0;
    panel.TickFocusMeter();
    EXPECT_EQ(panel.focusText(), QStringLiteral("N/A"));
    EXPECT_EQ(panel.focusBar()->currentValue(), 0);

    // Peak hold in the low range: the best value stays marked until 30 quiet ticks passed.
    doc_->m_FocusTargetState = 1;
    doc_->SetFocusValueFrom3(400, 400, 400);  // 600
    panel.TickFocusMeter();                   // back to the low range
    panel.TickFocusMeter();
    doc_->SetFocusValueFrom3(100, 100, 100);  // 300
    // Two ticks at 600 and then 27 at 300 still leave the peak mark at 600; the next tick drops it
    // to the current 300.
    for (int i = 0; i < 27; ++i) {
        panel.TickFocusMeter();
    }
    EXPECT_EQ(panel.focusBar()->rangeLow(), 0);
    EXPECT_EQ(panel.focusBar()->currentValue(), 300);
    EXPECT_EQ(panel.focusBar()->peakValue(), 600);
    panel.TickFocusMeter();  // the thirtieth tick since the best value
    EXPECT_EQ(panel.focusBar()->peakValue(), 300);
}

// ---- Start-up and close -----------------------------------------------------------------------

TEST_F(PanelTest, StartUpTakesStoredTextAndDropsAStoredOneShot) {
    // These settings are stored before makePanel: the text 1/30, one-shot AE (on but not
    // continuous), compensation -2, and cooling 0.
    doc_->m_ExpString = "1/30";
    doc_->m_AeOn = 1;
    doc_->m_AeCont = 0;
    doc_->m_AeCmp = CompensationToSetting(-2);
    doc_->m_Cooling = 0;
    auto& panel = makePanel();
    EXPECT_EQ(panel.exposureEdit()->text(), QStringLiteral("1/30"));
    // A stored one-shot AE is not resumed: the button starts unchecked and m_AeOn is reset to 0.
    EXPECT_FALSE(panel.aeButton()->isChecked());
    EXPECT_EQ(doc_->m_AeOn, 0u);
    EXPECT_EQ(panel.compensationBox()->text(), QStringLiteral("-2"));
    // With m_Cooling at 0, the cooling label is shown.
    EXPECT_FALSE(panel.coolingLabel()->isHidden());
    EXPECT_FALSE(panel.IsInitialising());
}

TEST_F(PanelTest, CloseStoresTheBoxTextAndTheStep) {
    auto& panel = makePanel();
    panel.exposureEdit()->setText(QStringLiteral("1/250"));
    panel.SetCompensation(3);
    // Destroying the panel writes the box text into m_ExpString and the compensation step into
    // m_AeCmp.
    panel_.reset();
    EXPECT_EQ(doc_->m_ExpString, "1/250");
    EXPECT_EQ(doc_->m_AeCmp, 3u);
}

}  // namespace
}  // namespace lumo
