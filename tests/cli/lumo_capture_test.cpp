// lumo-capture run as a user runs it: arguments in, exit status, files and output out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "camera/camera_lock.h"
#include "imaging/image_file.h"
#include "support/temp_folder.h"

// Declared here so `run` can copy the test process's environment into the tool's.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// `status` stays -1 when the spawn fails or the tool does not exit normally, for example when a
// signal kills it.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pictures and thumbnails under a folder, by path relative to it.
std::vector<std::string> filesUnder(const std::string& folder) {
    // A missing folder gives an empty list, which lets tests check that nothing was written
    // without the folder having to exist.
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), folder).string());
        }
    }
    // Sorted so that whole lists compare equal to expected vectors; "Img_..." sorts before "s/..."
    // because 'I' is below 's', so pictures come before thumbnails.
    std::sort(files.begin(), files.end());
    return files;
}

class LumoCaptureTest : public ::testing::Test {
protected:
    // The tool with its own runtime folder (its camera lock) and, when given, a simulated
    // camera settings file.
    ToolRun run(const std::vector<std::string>& args, const std::string& simText = {}) {
        // Copies the inherited environment but drops the runtime folder and both simulator
        // variables, so the caller's own settings cannot reach the tool; only the first two are
        // set again below.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("SENSLINK_SIM=") &&
                !entry.starts_with("SENSLINK_CAMERA=")) {
                env.push_back(entry);
            }
        }
        env.push_back("XDG_RUNTIME_DIR=" + runtime());
        // With no settings text, SENSLINK_SIM is left out entirely rather than pointing at a stale
        // file from an earlier run.
        if (!simText.empty()) {
            std::ofstream(dir_ / "sim.txt") << simText;
            env.push_back("SENSLINK_SIM=" + (dir_ / "sim.txt"));
        }
        std::vector<std::string> argv{LUMO_CAPTURE_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        // The `char*` arrays point into the strings of `argv` and `env`, so those vectors must
        // live and stay unchanged until `posix_spawn` returns; each array ends in the null entry
        // exec requires.
        std::vector<char*> cargv;
        for (std::string& a : argv) {
            cargv.push_back(a.data());
        }
        cargv.push_back(nullptr);
        std::vector<char*> cenv;
        for (std::string& e : env) {
            cenv.push_back(e.data());
        }
        cenv.push_back(nullptr);

        // Output goes to files, so the tool never sees a terminal; O_TRUNC makes each run's text
        // replace the last run's.
        const std::string outPath = dir_ / "stdout.txt";
        const std::string errPath = dir_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        ToolRun result;
        // `posix_spawn` takes a path and does no PATH search, so `LUMO_CAPTURE_PROGRAM` must name
        // the binary's location.
        if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            // Only a normal exit yields its status; any other outcome is reported as -1.
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = readAll(outPath);
        result.err = readAll(errPath);
        return result;
    }

    // Creates the folder on each call, so the camera lock has a place to live before the tool
    // starts.
    std::string runtime() {
        fs::create_directories(dir_ / "run");
        return dir_ / "run";
    }
    std::string pictures() const { return dir_ / "pictures"; }

    lumo::test::TempFolder dir_;
};

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

// Wrong arguments stop before the camera is touched: status 2, a reason naming the option,
// no folder made.
TEST_F(LumoCaptureTest, WrongArgumentsAreRefusedBeforeAnythingIsTouched) {
    // A regular file, so that `--out` can be given a path that exists but is not a folder.
    dir_.touch("a-file");
    const std::vector<RefusedCase> cases = {
        {"negative exposure", {"--exposure", "-1"}, "--exposure -1"},
        {"empty exposure", {"--exposure", ""}, "--exposure"},
        {"exposure over a minute", {"--exposure", "61"}, "--exposure 61"},
        {"division by zero", {"--exposure", "1/0"}, "--exposure 1/0"},
        {"unknown format", {"--format", "gif"}, "--format gif"},
        {"no shots", {"--count", "0"}, "--count 0"},
        {"fractional count", {"--count", "2.5"}, "--count 2.5"},
        {"negative interval", {"--count", "2", "--interval", "-1"}, "--interval -1"},
        {"interval of one shot", {"--interval", "5"}, "--interval"},
        {"folder that is a file", {"--out", dir_ / "a-file"}, "is not a folder"},
        {"unknown camera", {"--camera", "usb"}, "--camera usb"},
        {"missing setting file", {"--settings", dir_ / "none.ini"}, "--settings"},
        {"missing value", {"--format"}, "--format needs a value"},
        {"unknown option", {"--colour"}, "unknown argument --colour"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a valid `--out`, so the refusal must come from the case's own
        // arguments, and the picture folder must still not exist afterwards.
        std::vector<std::string> args = {"--out", pictures()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(fs::exists(pictures()));
    }
}

TEST_F(LumoCaptureTest, HelpNamesEveryOptionAndExitStatus) {
    const ToolRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word :
         {"--camera", "--settings", "--fine", "--quick", "--exposure", "--format", "--out",
          "--count", "--interval", "--json", "Exit status"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

struct ShotCase {
    std::vector<std::string> args;
    std::vector<std::string> files;  // under the picture folder
    int width;
    int height;
};

// Each saved picture comes with its thumbnail and is printed one path a line (nothing else when
// the output is not a terminal); the picture opens at the mode's size.
TEST_F(LumoCaptureTest, ShotsAreSavedWithThumbnails) {
    // Quick shots open at 1372 x 1024 and fine shots at 4116 x 3072; each thumbnail goes under
    // `s/` with a suffix that depends on the format.
    const std::vector<ShotCase> cases = {
        {{"--quick", "--format", "jpg", "--exposure", "1/100"},
         {"Img_001.jpg", "s/Img_001j.jpg"},
         1372,
         1024},
        {{"--quick", "--format", "bmp"}, {"Img_001.bmp", "s/Img_001b.jpg"}, 1372, 1024},
        {{"--quick", "--format", "ome.tif"}, {"Img_001.ome.tif", "s/Img_001.omet.jpg"}, 1372, 1024},
        {{"--fine", "--format", "tif", "--exposure", "0.01"},
         {"Img_001.tif", "s/Img_001t.jpg"},
         4116,
         3072},
    };
    for (const ShotCase& c : cases) {
        // Clears earlier cases' files, so each case is numbered again from Img_001.
        fs::remove_all(pictures());
        std::vector<std::string> args = {"--out", pictures()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(args[3]);
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(filesUnder(pictures()), c.files);
        // The whole of stdout must be the one path and a newline.
        EXPECT_EQ(r.out, pictures() + "/" + c.files[0] + "\n");
        EXPECT_EQ(r.err, "") << "no progress line when not on a terminal";
        const lumo::DecodeResult picture = lumo::loadImageFile(pictures() + "/" + c.files[0]);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.image.width(), c.width);
        EXPECT_EQ(picture.image.height(), c.height);
    }
}

// A second run never replaces the first one's picture.
TEST_F(LumoCaptureTest, SecondRunTakesTheNextName) {
    // Both runs write into the same folder, so the second must choose 002 instead of overwriting
    // 001.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(run({"--out", pictures(), "--quick", "--format", "jpg"}).status, 0);
    }
    EXPECT_EQ(filesUnder(pictures()),
              (std::vector<std::string>{"Img_001.jpg", "Img_002.jpg", "s/Img_001j.jpg",
                                        "s/Img_002j.jpg"}));
}

TEST_F(LumoCaptureTest, SeriesShareOneBaseNameAndReportJson) {
    const ToolRun r = run({"--out", pictures(), "--quick", "--format", "jpg", "--count", "3",
                           "--interval", "0", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Three shots make six files; after sorting, the first three are the pictures and the last
    // three are their thumbnails.
    const std::vector<std::string> files = filesUnder(pictures());
    ASSERT_EQ(files.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(files[i].starts_with("Img_001!")) << files[i];
        EXPECT_NE(r.out.find("\"path\": \"" + pictures() + "/" + files[i] + "\""),
                  std::string::npos)
            << r.out;
    }
    EXPECT_NE(r.out.find("\"mode\": \"quick\""), std::string::npos);
    EXPECT_NE(r.out.find("\"model\": \"KROCAM\""), std::string::npos);
    EXPECT_NE(r.out.find("\"error\": null"), std::string::npos);
}

// No camera: status 3 and the program's error pair, nothing written.
TEST_F(LumoCaptureTest, MissingCamera) {
    // The simulator settings make the camera unreachable; the JSON must carry the 110/7 code pair,
    // and no picture may be saved.
    const ToolRun r =
        run({"--out", pictures(), "--json"}, "power_fault=-10\npower_fault_tries=-1\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("\"code\": 110, \"sub_code\": 7"), std::string::npos) << r.out;
    EXPECT_TRUE(filesUnder(pictures()).empty());
}

// Another program holds the camera: status 4 at once, the holder named.
TEST_F(LumoCaptureTest, CameraHeldByAnotherProgram) {
    // The lock taken in this process must look in the same runtime folder the tool will use, so
    // the variable is pointed there only while acquiring and restored at once; a saved empty value
    // is restored by unsetting.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
    lumo::CameraLock holder;
    // The holder name and this process's pid are what the tool is expected to print back.
    const auto taken = holder.acquire("sim", "Lumo1c");
    saved.empty() ? ::unsetenv("XDG_RUNTIME_DIR") : ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    ASSERT_EQ(taken, lumo::CameraLock::Result::Acquired);

    const ToolRun r = run({"--out", pictures()});
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("in use by Lumo1c (pid " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(filesUnder(pictures()).empty());

    // Once released, the same folder lets a normal capture go through, which shows the refusal
    // came from the lock alone.
    holder.release();
    EXPECT_EQ(run({"--out", pictures(), "--quick", "--format", "jpg"}).status, 0);
}

// A full file system: status 5 with 420:4, and no picture, part of one or temporary file left.
TEST_F(LumoCaptureTest, FullDisk) {
    fs::create_directories(pictures());
    // Mounting needs privileges, so the test is skipped rather than failed where it cannot mount.
    if (::mount("tmpfs", pictures().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << std::strerror(errno) << ")";
    }
    {
        std::ofstream filler(pictures() + "/filler.bin", std::ios::binary);
        const std::string block(4096, '\0');
        // Writes 4 KiB at a time until a write fails or no more than 8 KiB is free, leaving too
        // little room for a full-size bitmap.
        while (filler.write(block.data(), block.size()) && fs::space(pictures()).available > 8192) {
        }
    }
    const ToolRun r = run({"--out", pictures(), "--quick", "--format", "bmp"});
    // Listed before unmounting, because after the detach the tmpfs contents are no longer visible
    // at this path.
    const std::vector<std::string> left = filesUnder(pictures());
    ::umount2(pictures().c_str(), MNT_DETACH);
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_NE(r.err.find("420:4"), std::string::npos) << r.err;
    // Only the filler may remain: no finished picture, partial picture, thumbnail or temporary
    // file.
    EXPECT_EQ(left, std::vector<std::string>{"filler.bin"});
}

}  // namespace
