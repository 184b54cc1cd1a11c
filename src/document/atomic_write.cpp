/*
 * Replaces a file in one step: the bytes are written to a file that mkstemp creates beside the
 * target, synced to disk, and only then renamed over the target path.
 */
#include "document/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace lumo {

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return false;
    }
    std::string pattern = path + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    struct stat existing {};
    // The mode comes from the target as it is now, so an existing 0600 stays 0600. A missing
    // target gets 0644 instead of the 0600 that mkstemp gives.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close is called even after a failed write or sync, and a failing close also makes the result
    // false.
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        ok = ::rename(name.data(), path.c_str()) == 0;
    }
    // On any failure the temporary file is removed, so only the target path can remain.
    if (!ok) {
        ::unlink(name.data());
    }
    return ok;
}

}  // namespace lumo
