/*
 * Shared support for document tests. RecordingHost stands in for the DocumentHost and writes each
 * caption, refresh hint, message and live or UI event into vectors a test can inspect. DocTest
 * gives each test a fresh folder plus helpers to write and read files there. DocTest::start parses
 * the given arguments, points the program path and settings folder at that folder and the host at
 * host_, then calls Startup on a new CKroDoc. The virtual clock stays installed for the fixture's
 * lifetime through scoped_.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/virtual_clock.h"
#include "document/document_host.h"
#include "document/kro_doc.h"

namespace lumo::testing_support {

// A rectangle as the INI writes it: left,top,right,bottom.
inline std::string rectText(const RectL& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// mainFrame and live are plain fields that a test sets before the call under test; the document
// sees them through HasMainFrame and IsLiveRunning.
struct RecordingHost : DocumentHost {
    bool mainFrame = false;
    bool live = false;
    std::vector<std::string> captions;
    std::vector<std::uint32_t> hints;
    std::vector<std::string> messages;
    std::vector<std::string> events;
    bool HasMainFrame() const override { return mainFrame; }
    void CaptionChanged(const std::string& caption) override { captions.push_back(caption); }
    void Refresh(std::uint32_t hint, bool) override { hints.push_back(hint); }
    bool IsLiveRunning() const override { return live; }
    // Live-control and UI-enable calls all land in one events vector, so a test can check their
    // order, such as "stop" before "swap".
    void StopLive() override { events.push_back("stop"); }
    void StartLive() override { events.push_back("start"); }
    void SwapDisplays() override { events.push_back("swap"); }
    void EnableUserInterface(bool on) override { events.push_back(on ? "enable" : "disable"); }
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon) override {
        messages.push_back(std::string(caption) + ": " + std::string(text));
    }
};

// A program folder of its own for every test, a virtual clock, and helpers for files in it.
class DocTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) / "doc" /
               (std::string(info->test_suite_name()) + "." + info->name());
        // Removing first drops leftovers from an earlier run, since the folder name depends only
        // on the suite and test names.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string iniPath() const { return path("Lumo1c.ini"); }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << bytes;
    }
    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::unique_ptr<CKroDoc> start(std::vector<std::string> args = {}) {
        auto doc = std::make_unique<CKroDoc>();
        StartupOptions o;
        o.commandLine = CommandLine::parse(args);
        // The program path names a file inside the test folder, so the document treats that folder
        // as its program folder.
        o.programPath = path("Lumo1c");
        o.settingsFolder = dir_.string();
        o.host = &host_;
        doc->Startup(o);
        return doc;
    }

    VirtualClock clock_;
    // scoped_ is declared after clock_, so it is built once clock_ exists and destroyed before it;
    // members are built in declaration order and destroyed in reverse.
    ScopedClock scoped_{clock_};
    RecordingHost host_;
    std::filesystem::path dir_;
};

}  // namespace lumo::testing_support
