// A time-lapse run on Aravis's fake GigE Vision camera, which goes away and comes back: each
// lost shot is reported once, the run goes on and takes the shots due once the camera is back,
// and STOP ends it even while a shot waits for the missing camera. Camera and program run in a
// network namespace with only loopback.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>

#include "app/ui/control_panel.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/time_lapse_window.h"
#include "base/virtual_clock.h"
#include "senslink/camera_choice.h"
#include "senslink_aravis/loopback_namespace.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using test::SpawnedProcess;

constexpr const char* kFakeCamera = "arv-fake-gv-camera-0.8";

std::unique_ptr<SpawnedProcess> startCamera() {
    return std::make_unique<SpawnedProcess>(
        std::vector<std::string>{test::findTool(kFakeCamera), "-i", "127.0.0.1"});
}

class LostCameraTimeLapseTest : public FrameFixture {
protected:
    // Moves the run's clock to the next due shot and waits for that shot's end; false when it
    // did not end within a minute.
    bool nextShot() {
        const std::uint32_t before = done();
        for (int i = 0; i < 20 && !window_->Schedule().IsShooting() && done() == before; ++i) {
            clock_.advance(1s);
            window_->Tick();
        }
        return QTest::qWaitFor([&] { return done() > before; }, 60000);
    }
    std::uint32_t done() const {
        return window_->Schedule().ShotsTaken() + window_->Schedule().ShotsFailed();
    }

    VirtualClock clock_{std::chrono::hours(1)};
    CKroTimerRunDlg* window_ = nullptr;
};

TEST_F(LostCameraTimeLapseTest, ShotsGoOnOnceTheCameraIsBack) {
    if (!test::insideLoopbackNamespace()) {
        if (test::findTool(kFakeCamera).empty()) {
            GTEST_SKIP() << kFakeCamera << " is missing: install aravis-tools to run this test";
        }
        const int code = test::runInsideLoopbackNamespace(
            {"--gtest_filter=LostCameraTimeLapseTest.*"}, {"SENSLINK_CAMERA=aravis:127.0.0.1"});
        if (code == -1) {
            GTEST_SKIP() << "no network namespace could be made (unshare refused): the fake "
                            "GigE Vision camera never runs outside one";
        }
        EXPECT_EQ(code, 0) << "the run inside the namespace failed (its output is above)";
        return;
    }
    ASSERT_EQ(activeCameraChoice().deviceId, "127.0.0.1");
    ASSERT_TRUE(test::loopbackUp());
    auto camera = startCamera();
    ASSERT_TRUE(camera->running());

    writeProgramIni("FileFormat=0\nFineMode=0\nQuickPhotoMode=10\nAutoSave=0\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.StopLive();
    CKroMainControlView* panel = frame.ControlPanel();
    panel->setRunClock([this] { return clock_.now(); });
    panel->ApplyInterval(0, 0, 6);
    panel->ApplyTotalShots(20);
    panel->SetTimerMode(true);
    panel->OnExposureButton();
    window_ = panel->runWindow();
    ASSERT_NE(window_, nullptr);
    int result = -99;
    QObject::connect(window_, &CKroTimerRunDlg::runEnded, [&](int r) { result = r; });
    const auto& schedule = window_->Schedule();

    ASSERT_TRUE(nextShot());
    ASSERT_EQ(schedule.ShotsTaken(), 1u);
    ASSERT_TRUE(presenter_.errors.empty());

    // The camera goes away: the shots due meanwhile fail, each with one report.
    camera->stopNow();
    for (std::uint32_t failed = 1; failed <= 2; ++failed) {
        ASSERT_TRUE(nextShot());
        EXPECT_EQ(schedule.ShotsFailed(), failed);
        EXPECT_EQ(presenter_.errors.size(), failed);
    }
    EXPECT_EQ(schedule.ShotsTaken(), 1u);
    EXPECT_EQ(schedule.Ending(), TimeLapseSchedule::End::Running);

    // It comes back: a shot due after that is taken (finding it again may cost one more).
    camera = startCamera();
    ASSERT_TRUE(camera->running());
    for (int i = 0; i < 3 && schedule.ShotsTaken() < 2; ++i) {
        ASSERT_TRUE(nextShot());
    }
    EXPECT_EQ(schedule.ShotsTaken(), 2u);
    EXPECT_EQ(presenter_.errors.size(), schedule.ShotsFailed()) << "one report per lost shot";

    // STOP while a shot waits for a camera that went away again: the run ends.
    camera->stopNow();
    for (int i = 0; i < 20 && !schedule.IsShooting(); ++i) {
        clock_.advance(1s);
        window_->Tick();
    }
    ASSERT_TRUE(schedule.IsShooting());
    const std::size_t reportsBefore = presenter_.errors.size();
    window_->stopButton()->click();  // the window goes once the run has ended
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != -99; }, 60000)) << "STOP did not end it";
    EXPECT_EQ(result, -2);
    EXPECT_LE(presenter_.errors.size(), reportsBefore + 1) << "the stopped shot: one report";
    ASSERT_TRUE(waitUntilIdle(frame));
}

}  // namespace
}  // namespace lumo
