/*
 * Implements a per-camera exclusive lock on a file. acquire opens or creates the file, takes a
 * non-blocking exclusive flock and writes "program (pid N)" into it; release empties the file,
 * unlocks and closes it. A refused acquire and currentHolder both read that line back through
 * readHolder. pathFor turns the camera name into a file under $XDG_RUNTIME_DIR, or under /tmp with
 * the user id added. The program name set by enableForProgram lives in a mutex-guarded global that
 * programName reads.
 */
#include "camera/camera_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "senslink/camera_choice.h"

namespace lumo {

namespace {

// Guards g_programName, since enableForProgram may set it while another thread reads it.
std::mutex g_nameMutex;
std::string g_programName;

// Reads at most 255 bytes from offset 0 without moving the file position. A failed or empty read
// gives "", and trailing newlines or NULs are stripped, so "lumo-capture (pid 1234)\n" yields
// "lumo-capture (pid 1234)".
std::string readHolder(int fd) {
    std::array<char, 256> text{};
    const ssize_t n = ::pread(fd, text.data(), text.size() - 1, 0);
    std::string holder(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) {
        holder.pop_back();
    }
    return holder;
}

}  // namespace

CameraLock::~CameraLock() {
    release();
}

CameraLock::Result CameraLock::acquire(std::string_view cameraName, std::string_view program) {
    // Re-acquiring first drops any lock this object already holds, so each object keeps at most
    // one descriptor open.
    release();
    holder_.clear();
    const std::string path = pathFor(cameraName);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Result::Failed;
    }
    // Non-blocking: a held lock fails at once with EWOULDBLOCK instead of waiting for the holder
    // to let go.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before readHolder and close run, because either may overwrite it.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            holder_ = readHolder(fd);
            // The holder may not have written its line yet, which leaves the file empty.
            if (holder_.empty()) {
                holder_ = "another program";
            }
        }
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    }
    // Only the holder writes the file, so a reader sees the whole line or an empty file.
    const std::string line = std::string(program) + " (pid " + std::to_string(::getpid()) + ")\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, line.data(), line.size(), 0) < 0) {
        // The lock is held all the same; only the holder's name is missing.
    }
    fd_ = fd;
    return Result::Acquired;
}

void CameraLock::release() {
    if (fd_ >= 0) {
        if (::ftruncate(fd_, 0) != 0) {
            // The next holder rewrites it anyway.
        }
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

std::string CameraLock::activeCameraName() {
    const CameraChoice choice = activeCameraChoice();
    if (choice.kind == CameraChoice::Kind::Simulated) {
        return "sim";
    }
    return choice.deviceId.empty() ? std::string("aravis") : "aravis:" + choice.deviceId;
}

std::string CameraLock::pathFor(std::string_view cameraName) {
    std::string name = "lumo-camera-";
    // An empty name counts as "sim"; for example "aravis:ID" becomes "lumo-camera-aravis_ID".
    for (const char c : cameraName.empty() ? std::string_view("sim") : cameraName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/" + name + ".lock";
    }
    // Adding the user id gives each user of a shared /tmp a file name of their own.
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::string CameraLock::currentHolder(std::string_view cameraName) {
    const std::string path = pathFor(cameraName);
    // An open failure, such as a file that was never made, yields an empty holder.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return {};
    }
    std::string holder;
    // A shared lock that succeeds means no exclusive holder exists, so it is dropped again at
    // once; only EWOULDBLOCK leads to reading the holder's line.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        holder = readHolder(fd);
        if (holder.empty()) {
            holder = "another program";
        }
    } else {
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return holder;
}

void CameraLock::enableForProgram(std::string_view program) {
    const std::lock_guard<std::mutex> guard(g_nameMutex);
    g_programName = program;
}

std::string CameraLock::programName() {
    const std::lock_guard<std::mutex> guard(g_nameMutex);
    return g_programName;
}

}  // namespace lumo
