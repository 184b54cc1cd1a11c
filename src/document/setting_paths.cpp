/*
 * Works out where the program's setting, data and log files go, from the program's own path, the
 * environment and the command line. An unpacked build whose folder is writable keeps its files
 * beside the program; otherwise the XDG folders, or their defaults under the home folder, are
 * used. resolveSettingPaths takes the settings folder as given and derives the INI, setting-file,
 * close-target, .tdt and error-log paths from it and the command line flags.
 */
#include "document/setting_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumo {
namespace fs = std::filesystem;
namespace {

std::string programBaseName(const std::string& programPath) {
    const std::string stem = fs::path(programPath).stem().string();
    // An empty program path has no stem, so the name falls back to "Lumo1c", giving Lumo1c.ini and
    // Lumo1cerr.log.
    return stem.empty() ? std::string("Lumo1c") : stem;
}

}  // namespace

std::string currentProgramPath() {
    std::error_code ec;
    // Linux exposes the running executable as this link; with ec set on failure the result is
    // empty instead of an exception.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

bool isInstalledProgram(const std::string& programPath) {
    if (programPath.empty()) {
        return false;
    }
    std::error_code ec;
    // Two levels up from the program file is the prefix: /usr/bin/lumo1c gives
    // /usr/share/lumo1c/installed.
    const fs::path marker =
        fs::path(programPath).parent_path().parent_path() / "share" / "lumo1c" / "installed";
    // A marker that cannot be examined counts as not installed.
    return fs::is_regular_file(marker, ec);
}

namespace {

// The program's folder when the program can write there and was not installed (an unpacked
// build), else empty.
std::string writableProgramFolder(const std::string& programPath) {
    if (!programPath.empty() && !isInstalledProgram(programPath)) {
        const std::string folder = fs::path(programPath).parent_path().string();
        // access checks write permission for the real user; a folder that fails it sends the files
        // to the XDG folder instead.
        if (!folder.empty() && ::access(folder.c_str(), W_OK) == 0) {
            return folder;
        }
    }
    return {};
}

// $<variable>/lumo1c, or ~/<fallback>/lumo1c when the variable is unset or not absolute.
fs::path xdgFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    fs::path base;
    // Only an absolute value is used. For example, with XDG_CONFIG_HOME unset and HOME=/home/u the
    // result is /home/u/.config/lumo1c; with HOME unset as well it is /tmp/.config/lumo1c.
    if (value != nullptr && value[0] == '/') {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home != nullptr && home[0] != '\0' ? home : "/tmp") / fallback;
    }
    return base / "lumo1c";
}

}  // namespace

std::string settingsFolderFor(const std::string& programPath) {
    const std::string folder = writableProgramFolder(programPath);
    return folder.empty() ? xdgFolder("XDG_CONFIG_HOME", ".config").string() : folder;
}

std::string userDataFolderFor(const std::string& programPath) {
    const std::string folder = writableProgramFolder(programPath);
    const fs::path base =
        folder.empty() ? xdgFolder("XDG_DATA_HOME", ".local/share") : fs::path(folder);
    return (base / "UserData").string();
}

std::string defaultImageFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* pw = ::getpwuid(::getuid());
        // The account's home folder from the password database stands in for $HOME; "." is used
        // when the account has none.
        home = pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : ".";
    }
    return std::string(home) + "/Pictures/Lumo";
}

std::string tdtPathFor(const std::string& iniPath) {
    fs::path p(iniPath);
    // "dir/app.ini" becomes "dir/app.tdt"; a name without an extension gets ".tdt" appended.
    p.replace_extension(".tdt");
    return p.string();
}

std::string errorLogPathFor(const std::string& programPath, const std::string& settingsFolder) {
    return (fs::path(settingsFolder) / (programBaseName(programPath) + "err.log")).string();
}

SettingPaths resolveSettingPaths(const CommandLine& cl, const std::string& programPath,
                                 const std::string& settingsFolder) {
    SettingPaths p;
    p.programPath = programPath;
    p.settingsFolder = settingsFolder;
    p.programIniPath =
        (fs::path(settingsFolder) / (programBaseName(programPath) + ".ini")).string();
    // /i with an empty name behaves as if /i were absent.
    const bool iniGiven = cl.iniFileGiven && !cl.iniFile.empty();
    p.iniPath =
        iniGiven ? CommandLine::resolve(cl.iniFile, ".ini", settingsFolder) : p.programIniPath;
    if (cl.settingFileGiven && !cl.settingFile.empty()) {
        p.settingFilePath = CommandLine::resolve(cl.settingFile, ".kro", settingsFolder);
    }
    // A setting file named with /c takes precedence over the INI file as the source of the USER
    // section.
    p.userSource = p.settingFilePath.empty() ? p.iniPath : p.settingFilePath;
    // Reset is honoured only when the program path is known; it then reads from the program's own
    // INI file and clears userSource so every user setting starts at its default.
    p.reset = cl.reset && !programPath.empty();
    if (p.reset) {
        p.iniPath = p.programIniPath;
        p.userSource.clear();
    }
    if (!programPath.empty()) {
        // closeTarget stays empty when the program path is unknown, so nothing is written on
        // close. A setting file named with /c is never written back.
        p.closeTarget = (iniGiven && !p.reset) ? p.iniPath : p.programIniPath;
    }
    // Derived after the reset adjustment, so it follows the INI file actually read.
    p.tdtPath = tdtPathFor(p.iniPath);
    p.errorLogPath = errorLogPathFor(programPath, settingsFolder);
    return p;
}

}  // namespace lumo
