// lumo-capture: the program's capture and saving from a terminal or a script, without Qt.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_capture.h"
#include "base/clock.h"
#include "cli/capture_arguments.h"
#include "cli/json_text.h"
#include "document/kro_doc.h"
#include "output/document_file_names.h"

namespace {

// Written by the signal handler and polled by the shot loop; a volatile sig_atomic_t is the type
// the language lets a handler write and the main flow read.
volatile std::sig_atomic_t g_interrupted = 0;

// Back to the start of the terminal's line, which is cleared.
constexpr const char* kClearLine = "\r\033[K";

// Only sets the flag, so a shot that is already running finishes, and the loop stops before
// starting the next one.
void onInterrupt(int) {
    g_interrupted = 1;
}

enum Exit : int {
    kExitOk = 0,
    kExitInterrupted = 1,
    kExitUsage = 2,
    kExitNoCamera = 3,
    kExitCameraBusy = 4,
    kExitSaveFailed = 5,
    kExitShotFailed = 6,
};

// cameraBusy is tested before the codes, so a busy camera gives 4 whatever its code. Code 420
// gives 5, code 110 gives 3 or 6 by its sub-code, and every other failure gives 6.
int exitFor(const lumo::HeadlessError& error) {
    if (error.cameraBusy) {
        return kExitCameraBusy;
    }
    if (error.code == 420) {
        return kExitSaveFailed;
    }
    if (error.code == 110) {
        // 7 and 15..18: the camera does not answer its power check.
        return error.subCode == 7 || (error.subCode >= 15 && error.subCode <= 18) ? kExitNoCamera
                                                                                  : kExitShotFailed;
    }
    return kExitShotFailed;
}

// The Lumo1c beside this program, whose settings the shots use.
std::string windowProgramPath() {
    // readlink adds no terminating zero, so the length n it returns builds the string, and one
    // byte of the buffer is held back. A failure leaves programPath empty.
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return {};
    }
    std::string self(buffer.data(), static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    // Keeps the folder with its trailing slash, e.g. /opt/lumo/lumo-capture gives
    // /opt/lumo/Lumo1c.
    return slash == std::string::npos ? std::string() : self.substr(0, slash + 1) + "Lumo1c";
}

}  // namespace

int main(int argc, char* argv[]) {
    const lumo::ParsedArguments parsed =
        lumo::parseCaptureArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Argument errors return 2 before any handler is installed or the camera is opened.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lumo-capture: %s\n(lumo-capture --help lists the options)\n",
                     parsed.error.c_str());
        return kExitUsage;
    }
    const lumo::CaptureArguments& a = parsed.arguments;
    if (a.help) {
        std::fputs(lumo::captureUsage().c_str(), stdout);
        return kExitOk;
    }
    // Installed only after the arguments pass. With these handlers, SIGINT and SIGTERM no longer
    // end the process at once; the loop stops at its next check, so the report is still printed.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    lumo::HeadlessOptions options;
    options.camera = a.camera;
    options.settingsFile = a.settingsFile;
    options.programPath = windowProgramPath();
    options.program = "lumo-capture";
    lumo::HeadlessCapture capture(options);
    // Progress lines go to stderr only when it is a terminal, so output that is redirected gets
    // none of them.
    const bool progress = ::isatty(STDERR_FILENO) == 1;

    lumo::JsonText json;
    json.beginRun();
    // Every exit after opening goes through finish. In --json mode the report is printed even on
    // failure; otherwise only a real error, not an interruption, is written to stderr.
    auto finish = [&](int status, const lumo::HeadlessError& error) {
        if (a.json) {
            json.endRun(error);
            std::fputs(json.text().c_str(), stdout);
        } else if (!error.ok() && !error.aborted) {
            std::fprintf(stderr, "lumo-capture: error %s\n", error.text().c_str());
        }
        std::fflush(stdout);
        return status;
    };

    const lumo::HeadlessError opened = capture.Open();
    if (!opened.ok()) {
        return finish(exitFor(opened), opened);
    }
    if (a.fine) {
        capture.SetFine(*a.fine);
    }
    if (a.exposureSeconds) {
        capture.SetExposureSeconds(*a.exposureSeconds);
    }
    lumo::SaveTarget target;
    target.folder = a.outFolder;
    target.fileFormat =
        a.fileFormat.value_or(static_cast<int>(capture.Document().Save().fileFormat));
    // Only a series of more than one shot gets time-stamped names and a BeginSeries call.
    target.timeStamped = a.count > 1;
    if (target.timeStamped) {
        capture.BeginSeries(target);
    }

    // Shots start on a fixed grid, so the series does not drift with the time a shot takes.
    lumo::Clock& clock = lumo::activeClock();
    const lumo::Clock::Duration start = clock.now();
    const auto interval = std::chrono::duration_cast<lumo::Clock::Duration>(
        std::chrono::duration<double>(a.intervalSeconds));
    for (int shot = 0; shot < a.count; ++shot) {
        // Each due time is start + interval × shot. With a 5 s interval the fourth shot is due at
        // 15 s, however long the first three took; a shot that runs late makes the next one start
        // at once.
        const lumo::Clock::Duration due = start + interval * shot;
        while (clock.now() < due && g_interrupted == 0) {
            // Sleeps at most 50 ms at a time, so an interrupt is noticed within that bound.
            clock.sleepFor(
                std::min<lumo::Clock::Duration>(due - clock.now(), std::chrono::milliseconds(50)));
        }
        if (g_interrupted != 0) {
            break;
        }
        if (progress) {
            std::fprintf(stderr, "\rshot %d of %d ...", shot + 1, a.count);
        }
        const lumo::ShotResult result = capture.Shoot(target);
        if (progress) {
            std::fputs(kClearLine, stderr);  // the paths and messages get whole lines
        }
        if (!result.error.ok()) {
            // The first failed shot ends the run; in --json mode the shots already saved stay
            // listed in the report.
            return finish(exitFor(result.error), result.error);
        }
        if (a.json) {
            json.addShot(result);
        } else {
            std::printf("%s\n", result.savedPath.c_str());
            std::fflush(stdout);
        }
        if (progress && shot + 1 < a.count) {
            std::fprintf(stderr, "\r%d of %d saved, next shot ...", shot + 1, a.count);
        }
    }
    if (progress) {
        std::fputs(kClearLine, stderr);
    }
    // The break above skips the remaining shots; the pictures already saved are kept and the run
    // ends with status 1.
    if (g_interrupted != 0) {
        lumo::HeadlessError stopped;
        stopped.aborted = true;
        return finish(kExitInterrupted, stopped);
    }
    return finish(kExitOk, {});
}
