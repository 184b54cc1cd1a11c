/*
 * Makes and recognises the dot-names of the atomic writer's temporary files and removes stale
 * ones. temporaryNameFor spells a random number as six characters of kAlphabet.
 * isPictureTemporaryName accepts only names of that shape whose target ends in a picture
 * extension. The sweep deletes just those entries that are regular files older than the cutoff.
 */
#include "base/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <ctime>
#include <memory>

namespace lumo {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;

// Only the text side is folded, so the suffix must already be lower case.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    text.remove_prefix(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string temporaryNamePattern(std::string_view name) {
    return "." + std::string(name) + ".XXXXXX";
}

std::string temporaryNameFor(std::string_view name, std::uint32_t random) {
    std::string result = "." + std::string(name) + ".";
    for (std::size_t i = 0; i < kRandomLength; ++i) {
        // Base-62 digits from the low end: random 63 gives "BB" and then four "A"s.
        result += kAlphabet[random % kAlphabet.size()];
        random /= static_cast<std::uint32_t>(kAlphabet.size());
    }
    return result;
}

bool isPictureTemporaryName(std::string_view entry) {
    // "." + name + "." + six characters, the name at least "x.jpg".
    if (entry.size() < 1 + 5 + 1 + kRandomLength || entry.front() != '.') {
        return false;
    }
    const std::string_view random = entry.substr(entry.size() - kRandomLength);
    for (char c : random) {
        if (kAlphabet.find(c) == std::string_view::npos) {
            return false;
        }
    }
    if (entry[entry.size() - kRandomLength - 1] != '.') {
        return false;
    }
    // Strips the leading dot and the '.' plus six random characters: ".x.jpg.Ab3dE9" leaves
    // "x.jpg".
    const std::string_view name = entry.substr(1, entry.size() - kRandomLength - 2);
    static constexpr std::array<std::string_view, 6> kExtensions{".jpg", ".jpeg", ".bmp",
                                                                 ".tif", ".tiff", ".jp2"};
    for (std::string_view extension : kExtensions) {
        // A bare extension does not count as a target name.
        if (name.size() > extension.size() && endsWithNoCase(name, extension)) {
            return true;
        }
    }
    return false;
}

int removeStaleTemporaryFiles(const std::string& folder, std::chrono::seconds age) {
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return 0;
    }
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return 0;
    }
    // Closing the DIR also closes dirFd, so dirFd is not closed again on any return.
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    // Entries changed at or after now minus age are kept: with 24 hours, anything touched in the
    // last day stays.
    const std::time_t cutoff = std::time(nullptr) - static_cast<std::time_t>(age.count());
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isPictureTemporaryName(entry->d_name)) {
            continue;
        }
        struct stat st {};
        // With AT_SYMLINK_NOFOLLOW a symbolic link is judged as itself, so it fails the
        // regular-file test and is skipped.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_mtime >= cutoff) {
            continue;
        }
        // Failed unlinks are not counted.
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace lumo
