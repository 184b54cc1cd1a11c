#include "base/atomic_file.h"

#include "base/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace lumo {
namespace {

std::mutex hookMutex;
WriteFaultHook faultHook;
std::atomic<bool> hookInstalled{false};

int injectedFault(const std::string& path, std::uint64_t offset) {
    if (!hookInstalled.load(std::memory_order_acquire)) {
        return 0;
    }
    std::lock_guard lock(hookMutex);
    return faultHook ? faultHook(path, offset) : 0;
}

WriteStatus statusForErrno(int error) {
    return (error == ENOSPC || error == EDQUOT) ? WriteStatus::DiskFull : WriteStatus::WriteFailed;
}

std::atomic<bool> unnamedAllowed{true};

// Linking an unnamed file goes through its /proc entry (the direct form needs a capability).
bool procFdAvailable() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

std::string folderPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string namePart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// 0, or the errno of the failed rename (EEXIST: the target exists and may not be replaced).
int renameInto(const std::string& from, const std::string& to, Replace replace) {
    const int renamed = replace == Replace::Allowed ? ::rename(from.c_str(), to.c_str())
                                                    : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD,
                                                                  to.c_str(), RENAME_NOREPLACE);
    return renamed == 0 ? 0 : errno;
}

int linkUnnamed(int fd, const std::string& path, Replace replace) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != EEXIST || replace == Replace::Never) {
        return errno;
    }
    // A link cannot replace a file: the new one gets a dot-name for the instant of the rename.
    const std::string folder = folderPart(path);
    const std::string base = namePart(path);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder + temporaryNameFor(base, random());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const int error = renameInto(name, path, Replace::Allowed);
            if (error != 0) {
                ::unlink(name.c_str());
            }
            return error;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EAGAIN;
}

// The result of putting the file in place: EEXIST means the target may not be replaced.
WriteResult placement(int error) {
    if (error == 0) {
        return {};
    }
    return {error == EEXIST ? WriteStatus::Exists : statusForErrno(error), error};
}

}  // namespace

void setWriteFaultHook(WriteFaultHook hook) {
    std::lock_guard lock(hookMutex);
    faultHook = std::move(hook);
    hookInstalled.store(static_cast<bool>(faultHook), std::memory_order_release);
}

AtomicFile::AtomicFile(std::string path, Durability durability)
    : path_(std::move(path)), durability_(durability) {}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open() {
    const auto slash = path_.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // An unnamed file has no name until it is linked into place, so a crash or kill during the
    // write leaves nothing behind. Where the file system cannot make one, a dot-file is used
    // (named so that folder listings skip it and the stale sweep at start knows it).
    if (unnamedAllowed.load(std::memory_order_relaxed) && procFdAvailable()) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd_ < 0) {
        std::string pattern = folder;
        if (pattern.back() != '/') {
            pattern += '/';
        }
        pattern += temporaryNamePattern(base);
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            result_ = {WriteStatus::CannotCreate, errno};
            return false;
        }
        tempPath_.assign(name.data());
    }
    // A replaced file keeps its permission bits; a new one is readable by all.
    struct stat existing {};
    const bool replacing = ::stat(path_.c_str(), &existing) == 0;
    ::fchmod(fd_, replacing ? (existing.st_mode & 07777) : 0644);
    // Renaming over a file makes the file system write the new data out first (so that a crash
    // cannot leave an empty file in place of the old one): starting that as the data comes in
    // lets the disk work while the rest is still being written.
    writeOutEarly_ = replacing && S_ISREG(existing.st_mode);
    return true;
}

void AtomicFile::startWriteOut(std::uint64_t offset, std::size_t size) {
    if (writeOutEarly_ && size >= kWriteOutPiece) {
        ::sync_file_range(fd_, static_cast<off64_t>(offset), static_cast<off64_t>(size),
                          SYNC_FILE_RANGE_WRITE);
    }
}

void allowUnnamedTemporaryFiles(bool allowed) {
    unnamedAllowed.store(allowed, std::memory_order_relaxed);
}

void AtomicFile::fail(int error) {
    if (result_.ok()) {
        result_ = {statusForErrno(error), error};
    }
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || !result_.ok()) {
        return false;
    }
    // While a fault hook is installed, writes go in small pieces so that an injected failure
    // is met mid-file, as a real one would be.
    const std::size_t piece = hookInstalled.load(std::memory_order_acquire)
                                  ? std::size_t{1} << 16
                                  : static_cast<std::size_t>(SSIZE_MAX);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        if (const int error = injectedFault(path_, written_)) {
            fail(error);
            return false;
        }
        const ssize_t n = ::write(fd_, bytes, std::min(size, piece));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
            return false;
        }
        startWriteOut(written_, static_cast<std::size_t>(n));
        bytes += n;
        written_ += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
    if (fd_ < 0 || !result_.ok()) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        if (const int error = injectedFault(path_, offset)) {
            fail(error);
            return false;
        }
        const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
            return false;
        }
        startWriteOut(offset, static_cast<std::size_t>(n));
        bytes += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::readAt(std::uint64_t offset, void* data, std::size_t size) {
    if (fd_ < 0) {
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

WriteResult AtomicFile::commit(Replace replace) {
    if (fd_ < 0) {
        if (result_.ok()) {
            result_ = {WriteStatus::CannotCreate, EBADF};
        }
        return result_;
    }
    if (result_.ok() && durability_ == Durability::Flushed) {
        if (::fdatasync(fd_) != 0 && errno != EINVAL) {
            fail(errno);
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (tempPath_.empty()) {
        // Unnamed: errors that a close reports (deferred writes) are met on a duplicate first,
        // while the file can still be dropped unseen.
        const int probe = ::dup(fd);
        if ((probe < 0 || ::close(probe) != 0) && result_.ok()) {
            fail(errno);
        }
        if (result_.ok()) {
            result_ = placement(linkUnnamed(fd, path_, replace));
        }
        ::close(fd);
        return result_;
    }
    if (::close(fd) != 0 && result_.ok()) {
        fail(errno);
    }
    if (result_.ok()) {
        result_ = placement(renameInto(tempPath_, path_, replace));
    }
    if (result_.ok()) {
        tempPath_.clear();
    } else {
        discard();
    }
    return result_;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                Durability durability, Replace replace) {
    AtomicFile file(path, durability);
    if (!file.open()) {
        return file.result();
    }
    file.write(bytes.data(), bytes.size());
    return file.commit(replace);
}

}  // namespace lumo
