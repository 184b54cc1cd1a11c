/*
 * Creates a unique temporary file beside the target with mkstemp and writes the whole text to it.
 * It then sets mode 0644, syncs, closes and renames the file over the target. Any failed step
 * removes the temporary file and returns false.
 */
#include "app/atomic_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace lumo {

bool writeTextFileAtomically(const std::string& path, const std::string& text) {
    std::string pattern = path + ".XXXXXX";
    // mkstemp rewrites the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    const char* data = text.data();
    std::size_t left = text.size();
    // write may take fewer bytes than asked, so the loop advances until none are left. A result of
    // 0 or -1 ends it as a failure.
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0) {
            ok = false;
        } else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close runs even after an earlier failure, so the descriptor is always released.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(name.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
    }
    return ok;
}

}  // namespace lumo
