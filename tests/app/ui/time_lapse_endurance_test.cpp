// A long time-lapse run on the simulated camera: 1,000 Quick JPEG shots, every picture and
// thumbnail kept under its own name, and memory that does not grow with the run. It takes
// minutes, so it is left out of the default run:
//   build/test/tests/test_app_ui --gtest_also_run_disabled_tests
//       --gtest_filter='TimeLapseEnduranceTest.*'
// (under AddressSanitizer add ASAN_OPTIONS=quarantine_size_mb=0 so freed blocks are not held
// back and the memory figures mean what they say).

#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/ui/control_panel.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/time_lapse_window.h"
#include "base/virtual_clock.h"
#include "library/ui/thumbnail_view.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class TimeLapseEnduranceTest : public FrameFixture {};

TEST_F(TimeLapseEnduranceTest, DISABLED_ThousandShotsKeepTheirFilesAndTheirMemory) {
    constexpr int kShots = 1000;
    writeProgramIni("FileFormat=0\nFineMode=0\nQuickPhotoMode=10\nAutoSave=0\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.StopLive();
    CKroMainControlView* panel = frame.ControlPanel();
    VirtualClock runClock(std::chrono::hours(1));
    panel->setRunClock([&] { return runClock.now(); });
    panel->ApplyInterval(0, 0, 6);
    panel->ApplyTotalShots(kShots);
    panel->SetTimerMode(true);
    panel->OnExposureButton();
    CKroTimerRunDlg* window = panel->runWindow();
    ASSERT_NE(window, nullptr);
    int result = -99;
    QObject::connect(window, &CKroTimerRunDlg::runEnded, [&](int r) { result = r; });

    long afterTen = 0;
    const auto started = std::chrono::steady_clock::now();
    while (result == -99) {
        if (panel->runWindow() != window) {
            break;
        }
        if (window->Schedule().IsShooting()) {
            QTest::qWait(2);
            continue;
        }
        if (window->Schedule().ShotsTaken() == 10 && afterTen == 0) {
            afterTen = residentKilobytes();
        }
        runClock.advance(1s);
        window->Tick();
        QTest::qWait(0);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return result != -99; }, 30000));
    const long afterAll = residentKilobytes();
    const double minutes =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(presenter_.errors.empty());

    std::set<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "img")) {
        if (entry.path().extension() == ".jpg") {
            pictures.insert(entry.path().stem().string());
        }
    }
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(kShots));
    int thumbnails = 0;
    for (const std::string& stem : pictures) {
        thumbnails += std::filesystem::exists(dir_ / "img" / "s" / (stem + "j.jpg")) ? 1 : 0;
    }
    EXPECT_EQ(thumbnails, kShots);
    frame.ThumbnailView()->WaitForThumbnails();
    QTest::qWait(0);
    EXPECT_NE(frame.ThumbnailView()->StatusText().indexOf(QStringLiteral("1000")), -1)
        << frame.ThumbnailView()->StatusText().toStdString();

    // One Quick frame is 1372 x 1024 x 3 bytes, about 4.1 MB.
    const long growth = afterAll - afterTen;
    std::printf(
        "endurance: %d shots in %.1f min, resident %ld kB after 10, %ld kB after %d "
        "(%+ld kB)\n",
        kShots, minutes, afterTen, afterAll, kShots, growth);
    EXPECT_LT(growth, 3 * 4116);
}

}  // namespace
}  // namespace lumo
