/*
 * Tells why a setting file cannot be loaded and words the message shown for it. settingFileProblem
 * runs its checks in order and returns the first problem it finds, or an empty string when the
 * file passes them all; settingFileMessage joins a path, such a reason and a remedy into one text.
 */
#include "document/setting_file_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "document/ini_file.h"

namespace lumo {

std::string settingFileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        return "no file was named";
    }
    std::error_code ec;
    // With the error_code overload a path that cannot be examined gives a status that is not
    // "exists" instead of throwing, so it is reported as missing.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        return "the file does not exist";
    }
    if (fs::is_directory(status)) {
        return "it is a folder, not a file";
    }
    if (!fs::is_regular_file(status)) {
        return "it is not a regular file";
    }
    if (::access(path.c_str(), R_OK) != 0) {
        // errno is read straight after access, before any other call can change it.
        return errno == EACCES ? std::string("permission denied") : std::strerror(errno);
    }
    const auto size = fs::file_size(path, ec);
    // A size that cannot be read skips the limit check instead of failing the file.
    if (!ec && size > IniFile::kMaxFileBytes) {
        return "the file is too large to be a setting file";
    }
    return {};
}

std::string settingFileMessage(const std::string& path, const std::string& reason,
                               const std::string& remedy) {
    return "The setting file could not be loaded \u2014 " + path + ": " + reason + ".\n" + remedy;
}

}  // namespace lumo
