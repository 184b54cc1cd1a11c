/*
 * Parses the window program's command line in one pass. parse keeps a Pending state that records
 * which option still waits for its value, so an option letter and its value may come in two
 * tokens. optionLetter decides whether a token is an option at all. resolve turns a given setting
 * or INI name into a path, and usage lists the options that parse knows.
 */
#include "document/command_line.h"

#include <cctype>
#include <filesystem>

#include "lumo_version.h"

namespace lumo {
namespace {

// Which option's value the next plain token fills.
enum class Pending { None, Setting, Ini, Camera };

// The option letter of a token, or 0 when the token is a plain parameter.
char optionLetter(const std::string& token) {
    // Any token of two or more characters that starts with a single "-" is an option named by its
    // second character, so "-Cfile" and "-cfile" are both 'c'. A token like "-x" yields 'x', which
    // parse accepts and ignores. A "/" token counts only as exactly "/c", "/i" or "/r", so
    // "/home/pic.jpg" stays a path.
    if (token.size() >= 2 && token[0] == '-' && token[1] != '-') {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(token[1])));
    }
    if (token.size() == 2 && token[0] == '/') {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(token[1])));
        if (letter == 'c' || letter == 'i' || letter == 'r') {
            return letter;
        }
    }
    return 0;
}

}  // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine cl;
    Pending pending = Pending::None;
    bool onlyFiles = false;
    for (const std::string& token : args) {
        cl.reset = false;  // every parameter clears it: /r counts only when it comes last
        if (onlyFiles) {
            cl.files.push_back(token);
            continue;
        }
        // Only when no option waits for a value: after "-c", a "--" is not an option letter and so
        // becomes the setting file name.
        if (token == "--" && pending == Pending::None) {
            onlyFiles = true;  // a picture named like an option follows
            continue;
        }
        // These tokens leave a waiting value pending, so in "-c --help user.kro", user.kro still
        // becomes the setting file.
        if (token == "--help" || token == "-h" || token == "-?") {
            cl.showHelp = true;
            continue;
        }
        if (token == "--version") {
            cl.showVersion = true;
            continue;
        }
        // Handles both "--camera VALUE" and "--camera=VALUE": the nine characters of "--camera="
        // are cut off. The bare token, and "--camera=" with nothing after it, wait for the next
        // token instead.
        if (token == "--camera" || token.rfind("--camera=", 0) == 0) {
            cl.camera = token.size() > 9 ? token.substr(9) : std::string();
            pending = token.size() > 9 ? Pending::None : Pending::Camera;
            continue;
        }
        const char letter = optionLetter(token);
        if (letter == 0) {
            if (pending == Pending::Setting) {
                cl.settingFile = token;
            } else if (pending == Pending::Ini) {
                cl.iniFile = token;
            } else if (pending == Pending::Camera) {
                cl.camera = token;
            } else {
                cl.files.push_back(token);
            }
            pending = Pending::None;
            continue;
        }
        // Any option clears a waiting value, so "-c -r" leaves settingFile empty even though
        // settingFileGiven is set.
        pending = Pending::None;
        // Takes a value glued to the letter, e.g. "-cuser.kro" gives "user.kro"; the "/" forms are
        // two characters long, so their value is always empty here.
        const std::string inlineValue = token.size() > 2 ? token.substr(2) : std::string();
        if (letter == 'c') {
            cl.settingFileGiven = true;
            cl.settingFile = inlineValue;
            pending = inlineValue.empty() ? Pending::Setting : Pending::None;
        } else if (letter == 'i') {
            cl.iniFileGiven = true;
            cl.iniFile = inlineValue;
            pending = inlineValue.empty() ? Pending::Ini : Pending::None;
        } else if (letter == 'r') {
            // The assignment at the top of the loop clears this again for any later token.
            cl.reset = true;
        }
    }
    return cl;
}

// An empty value stays empty, as after a "-c" with no value. Otherwise "user" with ".kro" and
// programDir "/opt/lumo" gives "/opt/lumo/user.kro", while "conf/user" keeps its own folder and
// becomes "conf/user.kro".
std::string CommandLine::resolve(const std::string& value, const std::string& defaultExtension,
                                 const std::string& programDir) {
    if (value.empty()) {
        return value;
    }
    std::filesystem::path path(value);
    if (!path.has_extension()) {
        path += defaultExtension;
    }
    if (!path.has_parent_path()) {
        path = std::filesystem::path(programDir) / path;
    }
    return path.string();
}

// The help text starts with the program name from kProgramName.
std::string CommandLine::usage() {
    std::string text("Usage: ");
    text += kProgramName;
    text +=
        " [options] [PICTURE...]\n"
        "  -c, /c FILE   read the USER settings from a setting file (.kro)\n"
        "  -i, /i FILE   use this INI file instead of the program's own (.ini)\n"
        "  -r, /r        start with default settings (last parameter only)\n"
        "  --camera CAMERA  sim (the simulated camera, default), aravis (the first GenICam\n"
        "                camera found) or aravis:DEVICE-ID; also [CAMERA] Driver= in the INI\n"
        "  --version     print the version and exit\n"
        "  --help        print this help and exit\n"
        "  PICTURE       open this picture (JPEG, TIFF, BMP, JPEG 2000, PNG); a running\n"
        "                window opens it instead; \"--\" ends the options\n"
        "\n"
        "Environment:\n"
        "  SENSLINK_SIM=FILE           set up the simulated camera (scene, noise, faults)\n"
        "  SENSLINK_CAMERA=CAMERA      the camera, as --camera (which takes precedence)\n"
        "  LUMO_SCREENSHOT=FILE.png    save a picture of the window, then quit\n"
        "  LUMO_SCREENSHOT_DELAY_MS=N  wait N ms before that picture (default 3000)\n"
        "  LUMO_MEASURE_FPS=SECONDS    print the live frame rate and CPU time, then quit\n"
        "  LUMO_DEBUG_OUTPUT           print the camera library's debug lines\n"
        "  XDG_CONFIG_HOME             settings and error log of an installed program\n"
        "                              ($XDG_CONFIG_HOME/lumo1c, default ~/.config)\n"
        "  XDG_DATA_HOME               user data of an installed program\n"
        "                              ($XDG_DATA_HOME/lumo1c, default ~/.local/share)\n"
        "  XDG_RUNTIME_DIR             where the one-instance lock lives (else /tmp)\n"
        "  QT_QPA_PLATFORM             the Qt display platform (xcb, wayland, offscreen)\n"
        "\n"
        "An unpacked build keeps its settings beside the program when it can write there.\n";
    return text;
}

}  // namespace lumo
