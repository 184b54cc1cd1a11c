#pragma once

// Where the setting files live. The INI file sits beside the program and has its base name;
// when the program was installed or its folder is not writable, the per-user config
// folder $XDG_CONFIG_HOME/lumo1c/ takes its place. The user-tool file and the error log sit
// beside the INI file.

#include <string>

#include "document/command_line.h"

namespace lumo {

struct SettingPaths {
    std::string programPath;      // the running program; empty when it cannot be found
    std::string settingsFolder;   // the folder standing in for the program's folder
    std::string programIniPath;   // the program's own INI file
    std::string iniPath;          // SYSTEM, CAMERA and the exposure table are read from it
    std::string userSource;       // the USER section is read from it; empty: defaults only
    std::string settingFilePath;  // the setting file named with /c, else empty
    std::string closeTarget;      // written when the document closes; empty: nothing written
    std::string tdtPath;
    std::string errorLogPath;
    bool reset = false;  // /r: every setting starts at its default
};

// The running program's path (empty when the system does not tell).
std::string currentProgramPath();

// The program was installed (cmake --install, a package): <prefix>/bin/<program> with the
// marker <prefix>/share/lumo1c/installed beside it.
bool isInstalledProgram(const std::string& programPath);

// The program's folder when it is writable and not installed, else $XDG_CONFIG_HOME/lumo1c (or
// ~/.config/lumo1c).
std::string settingsFolderFor(const std::string& programPath);

// The folder of the user's data files (the colour table): <program folder>/UserData when the
// program's folder is writable and not installed, else $XDG_DATA_HOME/lumo1c/UserData (or
// ~/.local/share/lumo1c/UserData).
std::string userDataFolderFor(const std::string& programPath);

// Applies /c, /i and /r to the file names. settingsFolder completes bare names.
SettingPaths resolveSettingPaths(const CommandLine& commandLine, const std::string& programPath,
                                 const std::string& settingsFolder);

// The INI path with the extension of its file name replaced by ".tdt"; the folders of the
// path are never touched.
std::string tdtPathFor(const std::string& iniPath);

// The default image folder: ~/Pictures/Lumo (the home folder from the account when $HOME is
// not set).
std::string defaultImageFolder();

// "<folder>/<program base name>err.log".
std::string errorLogPathFor(const std::string& programPath, const std::string& settingsFolder);

}  // namespace lumo
