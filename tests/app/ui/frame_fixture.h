#pragma once

// A main frame on the simulated camera, with its settings, pictures and errors kept inside the
// test's own folder.

#include <gtest/gtest.h>

#include <QRect>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/main_frame.h"
#include "document/command_line.h"
#include "document/error_control.h"
#include "document/kro_doc.h"
#include "output/ui/display_pane.h"
#include "senslink/sim_control.h"

namespace lumo {

// Errors and messages the frame would show, kept instead of shown.
struct RecordingPresenter : ErrorPresenter {
    std::vector<std::pair<int, int>> errors;
    std::vector<std::string> errorTexts;  // as the error dialog would show them
    std::vector<std::string> messages;
    bool showErrorDialog(int code, int subCode, std::string_view text) override {
        errors.emplace_back(code, subCode);
        errorTexts.emplace_back(text);
        return true;
    }
    void showMessageBox(std::string_view text, std::string_view) override {
        messages.emplace_back(text);
    }
};

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) / info->test_suite_name() / info->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "img");
        sim::reset();
        sim::Settings settings;
        settings.slowdown = 0.05;
        settings.warmupMs = 0;
        sim::configure(settings);
    }
    void TearDown() override {
        frame_.reset();
        doc_.reset();
        sim::reset();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The program's INI with the image folder inside the test folder and a short exposure.
    void writeProgramIni(const std::string& extraUser = {}) const {
        writeFile("Lumo1c.ini", "[USER]\nSaveFolder=" + path("img") +
                                    "\nExposureTime=160\nLiveWindowLeft=0\n" + extraUser);
    }
    CMainFrame& start(std::vector<std::string> args = {},
                      const QRect& workArea = QRect(0, 0, 1280, 1024)) {
        doc_ = std::make_unique<CKroDoc>();
        StartupOptions options;
        options.commandLine = CommandLine::parse(args);
        options.programPath = path("Lumo1c");
        options.settingsFolder = dir_.string();
        doc_->Startup(options);
        FrameOptions frameOptions;
        frameOptions.errorPresenter = &presenter_;
        frameOptions.workArea = workArea;
        frame_ = std::make_unique<CMainFrame>(*doc_, frameOptions);
        // An unsaved picture is let go at close unless a test answers otherwise.
        frame_->Files()->askSaveChanges = [] { return FileCommands::SaveChanges::No; };
        frame_->show();
        frame_->StartUp();
        return *frame_;
    }
    // Waits until the live pane painted `count` more frames.
    bool waitForLiveFrames(CMainFrame& frame, std::uint64_t count) {
        DisplayPane* pane = frame.LivePane();
        const std::uint64_t start = pane->framesPainted();
        return QTest::qWaitFor([&] { return pane->framesPainted() >= start + count; }, 20000);
    }

    // Takes a picture through the frame's capture operation and waits for its end; the answer,
    // or -1 when it did not end in time.
    int capture(CMainFrame& frame, bool timeLapse) {
        int answer = -1;
        bool ended = false;
        frame.Capture(timeLapse, [&](int result, std::exception_ptr) {
            answer = result;
            ended = true;
        });
        return QTest::qWaitFor([&] { return ended; }, 60000) ? answer : -1;
    }
    // Waits until no operation runs any more (false when one still runs after a minute).
    bool waitUntilIdle(CMainFrame& frame) {
        return QTest::qWaitFor([&] { return !frame.Operations().IsBusy(); }, 60000);
    }

    std::filesystem::path dir_;
    RecordingPresenter presenter_;
    std::unique_ptr<CKroDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace lumo
