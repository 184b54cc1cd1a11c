/*
 * Tests CKroErrorControl, which takes an error code and sub-code and looks the pair up in the
 * error table. It logs each message line with a timestamp and shows the message through an
 * ErrorPresenter. The fixture gives each test its own log path and records presenter calls. It
 * also swaps the exit action for one that records the status, and fixes the clock. The tests cover
 * invalid pairs and the repeat counter that exits on the eleventh report of one code. They also
 * cover detail text that is shown but not logged, trimming the log to its newest hundred lines,
 * and message boxes when the log or the dialog fails.
 */
#include "document/error_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/error_table.h"

namespace lumo {
namespace {

// dialogWorks lets a test make showErrorDialog report failure, which sends the control to its
// fallback message box.
struct RecordingPresenter : ErrorPresenter {
    std::vector<std::string> dialogs;
    std::vector<std::string> boxes;
    bool dialogWorks = true;
    bool showErrorDialog(int code, int subCode, std::string_view message) override {
        dialogs.push_back(std::to_string(code) + ":" + std::to_string(subCode) + " " +
                          std::string(message));
        return dialogWorks;
    }
    void showMessageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
    }
};

// A missing file gives an empty vector, because the stream simply fails on the first getline.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ErrorControlTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this program in parallel.
        dir_ = std::filesystem::path(testing::TempDir()) / "errctl" /
               testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        logPath_ = (dir_ / "Lumo1cerr.log").string();
        control_ = std::make_unique<CKroErrorControl>(logPath_, &presenter_);
        // Without this, the fatal report in EleventhReportOfOneCodeExits would end the test
        // process.
        control_->setExitAction([this](int status) { exits_.push_back(status); });
        // A fixed clock keeps the timestamp the same width on every run, so the column offsets
        // checked below hold.
        control_->setClock([] { return std::time_t(1700000000); });
    }
    std::filesystem::path dir_;
    std::string logPath_;
    RecordingPresenter presenter_;
    std::unique_ptr<CKroErrorControl> control_;
    std::vector<int> exits_;
};

TEST_F(ErrorControlTest, ValidReportLogsAndShows) {
    control_->Report(420, 1);
    ASSERT_EQ(presenter_.dialogs.size(), 1u);
    EXPECT_EQ(presenter_.dialogs[0], "420:1 Image archiving unsuccessful");
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 1u);
    // The prefix is the code, a colon and the sub-code padded to four digits, then a space: 420
    // and 1 give "420:0001 ".
    EXPECT_EQ(lines[0].substr(0, 9), "420:0001 ");
    EXPECT_NE(lines[0].find(" Image archiving unsuccessful"), std::string::npos);
    // "%Y/%m/%d.%H:%M:%S" of the local time
    EXPECT_EQ(lines[0][13], '/');
    EXPECT_EQ(lines[0][19], '.');
    EXPECT_TRUE(presenter_.boxes.empty());
}

// The detail follows the system's text on screen; the log keeps the system's text alone.
TEST_F(ErrorControlTest, DetailFollowsTheMessageShownNotTheOneLogged) {
    control_->setDetail([](int code, int) {
        return code == 420 ? std::string("/data/ro/a.jpg: permission denied.") : std::string();
    });
    control_->Report(420, 3);
    control_->Report(310, 1);
    ASSERT_EQ(presenter_.dialogs.size(), 2u);
    EXPECT_EQ(presenter_.dialogs[0],
              "420:3 Image archiving unsuccessful \u2014 /data/ro/a.jpg: permission denied.");
    EXPECT_EQ(presenter_.dialogs[1], "310:1 Insufficient memory space");
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("/data/ro"), std::string::npos);
}

TEST_F(ErrorControlTest, InvalidPairIsSilentButCounts) {
    control_->Report(420, 7);
    EXPECT_TRUE(presenter_.dialogs.empty());
    EXPECT_FALSE(std::filesystem::exists(logPath_));
    // The silent report still records its code, so the next valid report of 420 counts as a repeat
    // and the counter reads 1.
    EXPECT_EQ(control_->previousCode(), 420);
    control_->Report(420, 1);
    EXPECT_EQ(control_->repeatCount(), 1);
}

TEST_F(ErrorControlTest, EleventhReportOfOneCodeExits) {
    // The counter looks only at the code, so ten reports of 110 with different sub-codes are
    // repeats. All ten are still shown.
    for (int i = 1; i <= 10; ++i) {
        control_->Report(110, i);
    }
    EXPECT_TRUE(exits_.empty());
    EXPECT_EQ(presenter_.dialogs.size(), 10u);
    control_->Report(110, 1);
    EXPECT_EQ(exits_, std::vector<int>{-1});
    EXPECT_EQ(presenter_.dialogs.size(), 10u);  // nothing shown for the fatal report
}

TEST_F(ErrorControlTest, MissingLogFolderIsCreated) {
    auto control = CKroErrorControl((dir_ / "new" / "err.log").string(), &presenter_);
    control.Report(1, 1);
    EXPECT_TRUE(presenter_.boxes.empty());
    EXPECT_EQ(readLines((dir_ / "new" / "err.log").string()).size(), 1u);
}

TEST_F(ErrorControlTest, OtherCodeResetsTheCounter) {
    // Each change of code resets the counter, so it stays 0 even though 110 comes three times.
    for (int code : {110, 120, 110, 120, 110}) {
        control_->Report(code, 1);
        EXPECT_EQ(control_->repeatCount(), 0);
    }
}

TEST_F(ErrorControlTest, LogKeepsNewestHundredLines) {
    {
        std::ofstream out(logPath_);
        for (int i = 0; i < 100; ++i) {
            out << "old " << i << "\n";
        }
    }
    // Sub-code 10 gives two message lines, so the 100 old lines plus 2 new ones drop "old 0" and
    // "old 1". Only the first message line carries the code prefix.
    control_->Report(110, 10);  // a two-line message
    const auto lines = readLines(logPath_);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0], "old 2");
    EXPECT_EQ(lines[97], "old 99");
    EXPECT_EQ(lines[98].substr(0, 9), "110:0010 ");
    EXPECT_EQ(lines[99], "Adjust illumination and retry");
}

TEST_F(ErrorControlTest, LogFailureStillShowsTheDialog) {
    // A plain file where the log's folder should be makes the log unusable, so writing it fails.
    std::ofstream(dir_ / "plainfile") << "x";
    auto control = CKroErrorControl((dir_ / "plainfile" / "err.log").string(), &presenter_);
    control.setClock([] { return std::time_t(0); });
    control.Report(1, 1);
    // The failed log gives a box, but the dialog is still shown. On the second report the dialog
    // fails as well, which gives the dialog-init box.
    EXPECT_EQ(presenter_.boxes, std::vector<std::string>{"LUMO-1 Error: Log Read Error"});
    EXPECT_EQ(presenter_.dialogs.size(), 1u);
    presenter_.dialogWorks = false;
    control.Report(2, 1);
    EXPECT_EQ(presenter_.boxes.back(), "LUMO-1 Error: Error Dialog Init Error");
}

}  // namespace
}  // namespace lumo
