// lumo_save_watch PID FOLDER SAVE MAX_DELAY_MS TIMEOUT_S: waits until process PID holds the file
// of its SAVE-th save into FOLDER open (an unnamed temporary file, or a dot-file in FOLDER or
// FOLDER/s), lets a random 0..MAX_DELAY_MS pass, stops the process with SIGSTOP and tells whether
// the save was still going: exit 0 when it was, 1 when it had ended, 2 when no save began within
// TIMEOUT_S seconds or the process ended. The process is left stopped for the caller to kill. The
// watch reads the process's file table every millisecond; a shell would start a process for each
// look.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool holdsSaveFile(const fs::path& fds, const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string target = fs::read_symlink(it->path(), ec).string();
        if (ec) {
            ec.clear();
            continue;
        }
        for (const std::string& dir : {folder + "/", folder + "/s/"}) {
            if (target.rfind(dir, 0) != 0) {
                continue;
            }
            const std::string rest = target.substr(dir.size());
            const bool unnamed = rest.size() > 10 && rest.ends_with(" (deleted)");
            if (unnamed || (rest.front() == '.' && rest.find('/') == std::string::npos)) {
                return true;
            }
        }
    }
    return false;
}

bool allStopped(const fs::path& tasks) {
    std::error_code ec;
    for (fs::directory_iterator it(tasks, ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream in(it->path() / "stat");
        std::string line;
        std::getline(in, line);
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'T' &&
            line[close + 2] != 't') {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s PID FOLDER SAVE MAX_DELAY_MS TIMEOUT_S\n", argv[0]);
        return 2;
    }
    const pid_t pid = static_cast<pid_t>(std::atol(argv[1]));
    const std::string folder = fs::path(argv[2]).lexically_normal().string();
    const fs::path fds = fs::path("/proc") / argv[1] / "fd";
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::atol(argv[5]));
    // A save holds its picture's temporary file, then its thumbnail's: a file held again within
    // a short gap is the same save's.
    using Clock = std::chrono::steady_clock;
    const int wanted = std::atoi(argv[3]);
    Clock::time_point lastHeld{};
    for (int seen = 0;;) {
        if (::kill(pid, 0) != 0 || Clock::now() > deadline) {
            return 2;
        }
        if (holdsSaveFile(fds, folder)) {
            seen += Clock::now() - lastHeld > std::chrono::milliseconds(300) ? 1 : 0;
            lastHeld = Clock::now();
            if (seen == wanted) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::mt19937 random(std::random_device{}());
    const int delay = std::uniform_int_distribution<int>(0, std::atoi(argv[4]))(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (::kill(pid, SIGSTOP) != 0) {
        return 2;
    }
    // Each thread stops when it next runs: wait until all are seen stopped.
    for (int i = 0; i < 5000 && !allStopped(fs::path("/proc") / argv[1] / "task"); ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return holdsSaveFile(fds, folder) ? 0 : 1;
}
