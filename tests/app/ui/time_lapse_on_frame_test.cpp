// Time-lapse runs on the real main frame and the simulated camera. The run's clock is a virtual
// one the test moves on; the shots themselves run as they do for a user.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/control_panel.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/maintenance_window.h"
#include "app/ui/time_lapse_window.h"
#include "base/virtual_clock.h"
#include "library/pathlist_control.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;

class TimeLapseOnFrameTest : public FrameFixture {
protected:
    // A Quick JPEG run of `shots` shots every `seconds`, live view off, started from the panel.
    CKroTimerRunDlg* startRun(std::uint32_t shots, std::uint32_t seconds,
                              const std::function<void()>& beforeRun = {}) {
        writeProgramIni("FileFormat=0\nFineMode=0\nQuickPhotoMode=10\nAutoSave=0\n");
        CMainFrame& frame = start();
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        frame.StopLive();
        if (beforeRun) {
            beforeRun();
        }
        panel_ = frame.ControlPanel();
        panel_->ApplyInterval(0, 0, seconds);
        panel_->ApplyTotalShots(shots);
        panel_->SetTimerMode(true);
        panel_->setRunClock([this] { return runClock_.now(); });
        panel_->OnExposureButton();
        CKroTimerRunDlg* window = panel_->runWindow();
        if (window != nullptr) {
            QObject::connect(window, &CKroTimerRunDlg::runEnded,
                             [this](int result) { result_ = result; });
        }
        return window;
    }
    // Moves the run's clock on 200 ms per tick while no shot is under way (a shot takes the time
    // it takes) until the run has ended.
    bool runToEnd(CKroTimerRunDlg* window, int maxSeconds) {
        for (int ticks = 0; ticks < maxSeconds * 5 && result_ == kNoResult;) {
            if (panel_->runWindow() != window) {
                break;  // ended
            }
            if (window->Schedule().IsShooting()) {
                QTest::qWait(5);
                continue;
            }
            runClock_.advance(200ms);
            ++ticks;
            window->Tick();
            QTest::qWait(1);
        }
        return QTest::qWaitFor([this] { return result_ != kNoResult; }, 30000);
    }
    std::set<std::string> pictures(const std::string& extension) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "img")) {
            if (entry.path().extension() == extension) {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }

    static constexpr int kNoResult = -99;
    VirtualClock runClock_{std::chrono::hours(1)};
    CKroMainControlView* panel_ = nullptr;
    int result_ = kNoResult;
};

TEST_F(TimeLapseOnFrameTest, RunSavesEveryShotUnderItsOwnTimeStampedName) {
    CKroTimerRunDlg* window = startRun(3, 6);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(frame_->IsBusy());
    EXPECT_EQ(doc_->m_AutoSave, 1u);  // forced for the run
    ASSERT_TRUE(runToEnd(window, 40));
    EXPECT_EQ(result_, 0);
    const std::set<std::string> saved = pictures(".jpg");
    ASSERT_EQ(saved.size(), 3u);  // three shots within one wall-clock second, none overwritten
    for (const std::string& name : saved) {
        EXPECT_NE(name.find('!'), std::string::npos) << name;
    }
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_EQ(doc_->m_AutoSave, 0u);  // restored
    EXPECT_EQ(doc_->m_timeLapseRunning.load(), 0u);
    QTest::qWait(0);
    EXPECT_FALSE(frame_->IsBusy());
}

TEST_F(TimeLapseOnFrameTest, FailedShotIsLoggedOnceAndTheRunGoesOn) {
    CKroTimerRunDlg* window = startRun(2, 6);
    ASSERT_NE(window, nullptr);
    sim::Settings faulty = sim::currentSettings();
    faulty.shutterFault = sim::ShutterFault::FailAtStart;  // the first shot fails at its start
    faulty.shutterFaultShots = 1;
    sim::configure(faulty);
    ASSERT_TRUE(runToEnd(window, 60));
    EXPECT_EQ(result_, 0);
    ASSERT_EQ(presenter_.errors.size(), 1u);
    EXPECT_EQ(presenter_.errors[0], std::make_pair(110, 3));
    EXPECT_EQ(pictures(".jpg").size(), 2u);
    // One entry, for that failure: code and sub-code at its start.
    std::ifstream log(doc_->ErrorLogPath());
    std::vector<std::string> entries;
    for (std::string line; std::getline(log, line);) {
        entries.push_back(line);
    }
    ASSERT_EQ(entries.size(), 1u);
    char head[16];
    std::snprintf(head, sizeof head, "%03d:%04d ", presenter_.errors[0].first,
                  presenter_.errors[0].second);
    EXPECT_EQ(entries[0].substr(0, 9), head) << entries[0];
}

TEST_F(TimeLapseOnFrameTest, StopAndCloseDuringARun) {
    CKroTimerRunDlg* window = startRun(50, 6);
    ASSERT_NE(window, nullptr);
    window->Tick();  // the run is waiting for its first shot
    window->stopButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return result_ != kNoResult; }, 10000));
    EXPECT_EQ(result_, -2);

    // A second run, and the program closed in the middle of it: the run stops, the INI is
    // written, nothing is left running.
    result_ = kNoResult;
    panel_->OnExposureButton();
    window = panel_->runWindow();
    ASSERT_NE(window, nullptr);
    QObject::connect(window, &CKroTimerRunDlg::runEnded, [this](int result) { result_ = result; });
    runClock_.advance(2s);
    window->Tick();  // a shot starts
    EXPECT_FALSE(frame_->close());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame_->isVisible(); }, 20000));
    EXPECT_EQ(result_, -2);
    EXPECT_FALSE(frame_->Operations().IsBusy());
    frame_.reset();
    doc_.reset();
    EXPECT_NE(readFile("Lumo1c.ini").find("EnableTimeLapse=1"), std::string::npos);
}

// Nothing modal stands between the user and the main window's close during a run (a modal run
// window made the window manager's close of the main window do nothing); the tool windows rest
// during the run instead and come back after it.
TEST_F(TimeLapseOnFrameTest, TheRunBlocksNoCloseAndRestsTheToolWindows) {
    CKroTimerRunDlg* window = startRun(50, 6, [this] {
        frame_->Action(action::kMaintenance)->trigger();  // open when the run starts
    });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* maintenance =
        frame_->findChild<CKroMaintenanceDlg*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(maintenance, nullptr);
    EXPECT_FALSE(maintenance->isEnabled());
    EXPECT_TRUE(window->stopButton()->isEnabled());
    window->stopButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return result_ != kNoResult; }, 10000));
    EXPECT_TRUE(maintenance->isEnabled());
}

}  // namespace
}  // namespace lumo
