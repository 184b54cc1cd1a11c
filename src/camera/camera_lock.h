#pragma once

// One owner of a camera at a time, across processes: whoever opens the camera holds an
// advisory lock on a file named after the camera ("sim", "aravis:ID") in $XDG_RUNTIME_DIR and
// writes its program name and process id into it. A second owner (a window, a script, a tool)
// is refused at once with the holder's name; the kernel drops the lock when the holder exits,
// however it exits, so a crash never leaves a stale lock.

#include <memory>
#include <string>
#include <string_view>

namespace lumo {

class CameraLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    CameraLock() = default;
    ~CameraLock();
    CameraLock(const CameraLock&) = delete;
    CameraLock& operator=(const CameraLock&) = delete;

    // Takes the camera `cameraName` for `program`. HeldElsewhere leaves the holder's text in
    // holder(); Failed when the lock file cannot be made (the camera is then used unlocked).
    Result acquire(std::string_view cameraName, std::string_view program);
    void release();
    bool held() const { return fd_ >= 0; }
    // "lumo-capture (pid 1234)" of the owner that refused us last; empty before that.
    const std::string& holder() const { return holder_; }

    // The name of the camera in force: "sim", "aravis" or "aravis:ID".
    static std::string activeCameraName();
    // The lock file of a camera; characters outside [A-Za-z0-9._-] become '_'.
    static std::string pathFor(std::string_view cameraName);
    // The owner named in a camera's lock file, "" when nobody holds it.
    static std::string currentHolder(std::string_view cameraName);
    // Turns ownership on for this process: from now on the camera library takes the camera's
    // lock under `program` when it opens the camera. Off by default, so test programs that make
    // many camera objects side by side are not refused by each other.
    static void enableForProgram(std::string_view program);
    // The program name locks are taken under; empty while ownership is off.
    static std::string programName();

private:
    int fd_ = -1;
    std::string holder_;
};

}  // namespace lumo
