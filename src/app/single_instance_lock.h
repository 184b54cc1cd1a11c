#pragma once

#include <string>

namespace lumo {

// An exclusive advisory lock on a file: the first program instance holds it for its lifetime;
// a second instance finds it taken and hands over to the first. The kernel drops the lock when
// the holder exits, however it exits, so a crash never leaves a stale lock behind.
class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    enum class Result { Acquired, HeldElsewhere, Failed };

    Result acquire(const std::string& path);
    void release();
    bool held() const { return fd_ >= 0; }

    // $XDG_RUNTIME_DIR/<name>.lock, or a per-user file in the temporary folder.
    static std::string defaultPath(const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace lumo
