// The simulator's settings text and the file that SENSLINK_SIM names.

#include <filesystem>
#include <fstream>
#include <thread>

#include "sim_fixture.h"

namespace lumo::test {
namespace {

TEST(SimSettingsText, KeysAndValues) {
    sim::Settings s;
    std::string error;
    // The parser accepts section headers and spaces around keys, trailing # and ; comments and
    // CRLF line ends. It reads off, 1 and yes as booleans and skips unknown keys.
    ASSERT_TRUE(
        sim::parseSettings("[camera]\n"
                           "  scene = Coordinates   # exact pixels\n"
                           "seed=77\r\n"
                           "noise = off\n"
                           "raw = 1 ; linear\n"
                           "flat_level = 0.25\n"
                           "focus = -7.5\n"
                           "focus_wander = yes\n"
                           "slowdown = 2\n"
                           "warmup_ms = 0\n"
                           "trigger_period_ms = 250\n"
                           "power_fault = -12\n"
                           "power_fault_tries = -1\n"
                           "shutter_fault = stall\n"
                           "shutter_fault_shots = 3\n"
                           "frame_size_fault = short\n"
                           "future_key = whatever\n",
                           s, &error))
        << error;
    EXPECT_EQ(s.scene, sim::Scene::Coordinates);
    EXPECT_EQ(s.seed, 77u);
    EXPECT_FALSE(s.noise);
    EXPECT_TRUE(s.raw);
    EXPECT_DOUBLE_EQ(s.flatLevel, 0.25);
    EXPECT_DOUBLE_EQ(s.focusPosition, -7.5);
    EXPECT_TRUE(s.focusWander);
    EXPECT_DOUBLE_EQ(s.slowdown, 2.0);
    EXPECT_EQ(s.warmupMs, 0);
    EXPECT_EQ(s.triggerPeriodMs, 250);
    // A numeric fault code maps to its named status, so -12 becomes Status12.
    EXPECT_EQ(s.powerFault, sim::PowerFault::Status12);
    EXPECT_EQ(s.powerFaultTries, -1);
    EXPECT_EQ(s.shutterFault, sim::ShutterFault::Stall);
    EXPECT_EQ(s.shutterFaultShots, 3);
    EXPECT_EQ(s.frameSizeFault, sim::FrameSizeFault::Short);
}

TEST(SimSettingsText, MalformedLinesAreRefusedKeepingWhatCameBefore) {
    const char* bad[] = {
        "noise = 0\nscene = moon\n",    "noise = 0\nflat_level = 1.5\n",
        "noise = 0\nslowdown = 0\n",    "noise = 0\nseed = -1\n",
        "noise = 0\nwarmup_ms = 12x\n", "noise = 0\njust words\n",
        "noise = 0\nslowdown = nan\n",  "noise = 0\npower_fault_tries = 99999999999999999999\n",
    };
    for (const char* text : bad) {
        sim::Settings s;
        std::string error;
        EXPECT_FALSE(sim::parseSettings(text, s, &error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        // noise stays false, so the first line was applied before the failing one stopped parsing.
        EXPECT_FALSE(s.noise) << text;
    }
    sim::Settings s;
    // A 600-character line and a text of 70000 empty lines are both refused.
    EXPECT_FALSE(sim::parseSettings("noise = 0\n" + std::string(600, 'x') + "\n", s));
    EXPECT_FALSE(sim::parseSettings(std::string(70000, '\n'), s));
}

class SimSettingsFile : public SimTest {
protected:
    void TearDown() override {
        unsetenv("SENSLINK_SIM");
        // The variable is unset and the file removed before the base teardown, so later tests see
        // no settings file.
        std::filesystem::remove(path_);
        SimTest::TearDown();
    }
    void write(const std::string& text, int second) {
        { std::ofstream(path_) << text; }
        // Distinct modification times however fast the writes follow each other.
        std::filesystem::last_write_time(
            path_, std::filesystem::file_time_type(std::chrono::seconds(1700000000 + second)));
    }
    // The process id in the name keeps concurrent test processes from sharing one file.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("senslink_sim_" + std::to_string(::getpid()) + ".ini"))
                            .string();
};

TEST_F(SimSettingsFile, IsReadAgainWhenItChanges) {
    write("power_fault = -11\npower_fault_tries = -1\n", 1);
    setenv("SENSLINK_SIM", path_.c_str(), 1);
    // Fault -11 with tries -1 fails each power check, reporting -11 in the record while the file
    // is unchanged.
    EXPECT_EQ(GB_CheckCameraPower(&rec_), 0);
    EXPECT_EQ(rec_.StatusCode, -11);
    EXPECT_EQ(GB_CheckCameraPower(&rec_), 0);  // unchanged file: still armed
    write("warmup_ms = 0\n", 2);
    // The rewritten file has a newer time stamp, so it is read again; the fault is gone and the
    // check succeeds.
    EXPECT_EQ(GB_CheckCameraPower(&rec_), 1);
    EXPECT_EQ(sim::currentSettings().warmupMs, 0);
    write(std::string(100000, '#'), 3);  // too large: ignored, settings stay
    EXPECT_EQ(GB_CheckCameraPower(&rec_), 1);
    EXPECT_EQ(sim::currentSettings().warmupMs, 0);
}

}  // namespace
}  // namespace lumo::test
