/*
 * Holds an exclusive, non-blocking flock on a lock file for as long as the object owns the
 * descriptor. acquire first drops any lock already held, and release and the destructor unlock and
 * close the descriptor and mark it gone.
 */
#include "app/single_instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace lumo {

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

SingleInstanceLock::Result SingleInstanceLock::acquire(const std::string& path) {
    release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Result::Failed;
    }
    // LOCK_NB makes a lock held by another process fail at once with EWOULDBLOCK instead of
    // waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is kept before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void SingleInstanceLock::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

std::string SingleInstanceLock::defaultPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/" + name + ".lock";
    }
    // Without a runtime folder, the user id in the name keeps different users' instances apart in
    // the shared /tmp.
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace lumo
