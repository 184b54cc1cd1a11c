#pragma once

#include <string>
#include <vector>

namespace lumo {

// What the command line asked for. Options start with "-" or are one of the exact tokens
// "/c", "/i", "/r" (any other token starting with "/" is a path); an option is known by its
// first letter in either case and its value may follow directly ("-cfile") or as the next
// parameter.
struct CommandLine {
    bool settingFileGiven = false;  // /c: setting file read for the USER section at start
    std::string settingFile;
    bool iniFileGiven = false;  // /i: INI file used instead of the program's own
    std::string iniFile;
    bool reset = false;  // /r: only when it is the last parameter
    bool showHelp = false;
    bool showVersion = false;
    std::string camera;  // --camera: sim, aravis or aravis:DEVICE-ID
    // Plain parameters without a preceding /c or /i, and everything after "--": pictures to
    // open (the first that opens is shown).
    std::vector<std::string> files;

    static CommandLine parse(const std::vector<std::string>& args);

    // The value as used: the default extension appended when it has none, and a bare file
    // name placed in programDir.
    static std::string resolve(const std::string& value, const std::string& defaultExtension,
                               const std::string& programDir);

    static std::string usage();
};

}  // namespace lumo
