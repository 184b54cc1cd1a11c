// Long shots and long live frames never leave the user waiting on something they cannot
// stop: STOP, Escape and closing end a shot, and a new exposure time ends the live frame
// taken for the old one. The camera runs at its real speed here, so a minute-long exposure
// that is not ended outlasts every wait of these tests.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/ui/control_panel.h"
#include "app/ui/fraction_number_edit.h"
#include "app/ui/frame_fixture.h"
#include "document/kro_doc.h"
#include "flow/ui/process_dialog.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

class LongOperationsOnFrameTest : public FrameFixture {
protected:
    CMainFrame& startLive() {
        writeProgramIni();
        CMainFrame& frame = start();
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        panel_ = frame.ControlPanel();
        return frame;
    }
    void realCameraSpeed() {
        sim::Settings settings = sim::currentSettings();
        settings.slowdown = 1.0;
        sim::configure(settings);
    }
    void typeExposure(const QString& text) {
        CFractionNumberEdit* edit = panel_->exposureEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::qWait(0);  // Enter reaches the panel queued
    }
    std::uint32_t units(double seconds) const {
        return SecondsToUnits(seconds, doc_->ExposureScale());
    }

    CKroMainControlView* panel_ = nullptr;
};

TEST_F(LongOperationsOnFrameTest, StopEscapeAndCloseEndAMinuteLongShot) {
    CMainFrame& frame = startLive();
    ASSERT_NE(panel_, nullptr);
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    panel_->ApplyExposureUnits(units(60));
    realCameraSpeed();
    auto* progress = frame.findChild<CKroProcessDialog*>();
    ASSERT_NE(progress, nullptr);

    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"STOP", [&] { QTest::mouseClick(progress->stopButton(), Qt::LeftButton); }},
        {"Escape in the progress window", [&] { QTest::keyClick(progress, Qt::Key_Escape); }},
        // The window's contents are disabled during the shot: the key still reaches STOP.
        {"Escape in the main window",
         [&] {
             frame.activateWindow();
             QTest::keyClick(&frame, Qt::Key_Escape);
         }},
        {"Escape on the disabled panel", [&] { QTest::keyClick(panel_, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        frame.Capture(false, [&](int, std::exception_ptr) { ended = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 10000));
        EXPECT_TRUE(progress->stopButton()->isEnabled());
        EXPECT_FALSE(progress->isModal());
        EXPECT_TRUE(progress->timeLabel()->isVisible());
        EXPECT_TRUE(progress->timeLabel()->text().startsWith(QStringLiteral("Exposure 60 s: ")))
            << progress->timeLabel()->text().toStdString();
        c.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
        EXPECT_FALSE(progress->isVisible());
        EXPECT_EQ(doc_->GetImageState(), ImageState::None);
        EXPECT_TRUE(presenter_.errors.empty());
    }

    // Closing the window during the shot aborts it, and the program closes.
    frame.Capture(false, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 10000));
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 20000));
    EXPECT_FALSE(frame.Operations().IsBusy());
}

// A long live frame is ended by the next exposure time, typed or stepped. The camera is made
// to stall its frames: a stalled frame ends only when it is aborted, so a change that waited
// for the frame instead of ending it would never return (the test would hang, not pass).
// Every frame stalls from before the change on, so the first frame of the new time is a
// stalled one however fast the worker is; the stall is lifted only while the worker is held
// in it (a stalled frame ends by an abort alone).
TEST_F(LongOperationsOnFrameTest, ANewExposureEndsTheLongLiveFrameUnderWay) {
    CMainFrame& frame = startLive();
    ASSERT_NE(panel_, nullptr);
    const auto stallFrames = [](int frames) {
        sim::Settings settings = sim::currentSettings();
        settings.shutterFault = frames == 0 ? sim::ShutterFault::None : sim::ShutterFault::Stall;
        settings.shutterFaultShots = frames;
        sim::configure(settings);
    };
    // Once the first frame of the new time is overdue, the worker is inside a stalled frame.
    const auto waitForStalledFrame = [&] {
        return QTest::qWaitFor([&] { return frame.IsLiveFramePending(); }, 10000);
    };
    stallFrames(-1);
    typeExposure(QStringLiteral("60"));
    EXPECT_EQ(doc_->m_ExposureTime, units(60));
    ASSERT_TRUE(waitForStalledFrame());
    stallFrames(0);
    typeExposure(QStringLiteral("1/100"));
    EXPECT_EQ(doc_->m_ExposureTime, units(0.01));
    EXPECT_TRUE(waitForLiveFrames(frame, 2));

    // While a frame of the new time is under way, the frame of the old time on screen is not
    // passed off as live, nor is its focus value.
    stallFrames(-1);
    typeExposure(QStringLiteral("60"));
    ASSERT_TRUE(waitForStalledFrame());
    EXPECT_TRUE(frame.LivePane()->waitingForFrame());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return panel_->focusText() == QStringLiteral("..."); }, 2000));

    // Steps down from a long time: every click is taken, each ending the frame under way.
    ASSERT_TRUE(panel_->stepDownButton()->isEnabled());
    std::uint32_t last = doc_->m_ExposureTime;
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(panel_->stepDownButton(), Qt::LeftButton);
        EXPECT_LT(doc_->m_ExposureTime, last) << click;
        last = doc_->m_ExposureTime;
    }
    EXPECT_TRUE(frame.IsLiveRunning());
    // A short time with a camera that delivers again brings a frame at once.
    stallFrames(0);
    typeExposure(QStringLiteral("1/100"));
    EXPECT_TRUE(waitForLiveFrames(frame, 1));
    EXPECT_FALSE(frame.IsLiveFramePending());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return panel_->focusText() != QStringLiteral("..."); }, 2000));
}

// The box refuses what is no exposure time and shows the time in force instead; a time out of
// range is limited and shown as limited.
TEST_F(LongOperationsOnFrameTest, TheExposureBoxRefusesWhatIsNoTime) {
    startLive();
    ASSERT_NE(panel_, nullptr);
    typeExposure(QStringLiteral("1/50"));
    const std::uint32_t inForce = doc_->m_ExposureTime;
    ASSERT_EQ(inForce, units(0.02));
    const QString shown = panel_->exposureEdit()->text();
    for (const char* typed : {"", "abc", "-1", "-", "0/0", ".", "/4"}) {
        SCOPED_TRACE(typed);
        typeExposure(QString::fromLatin1(typed));
        EXPECT_EQ(doc_->m_ExposureTime, inForce);
        EXPECT_EQ(panel_->exposureEdit()->text(), shown);
    }
    typeExposure(QStringLiteral("100"));
    EXPECT_EQ(doc_->m_ExposureTime, units(60));
    EXPECT_EQ(panel_->exposureEdit()->text(), QStringLiteral("60"));
}

}  // namespace
}  // namespace lumo
