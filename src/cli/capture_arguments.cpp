/*
 * Turns the lumo-capture argument list into a CaptureArguments, checking every value as it is
 * read, so that parseCaptureArguments stops at the first bad token and reports it in
 * ParsedArguments::error. Numbers go through numberFrom, format names through fileFormatNamed and
 * exposure times through exposureFromText. The camera text is checked with CameraChoice, and the
 * settings file and output folder are checked against the file system. captureUsage holds the
 * matching help text.
 */
#include "cli/capture_arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/control_panel_logic.h"
#include "document/exposure_table.h"
#include "senslink/camera_choice.h"

namespace lumo {

namespace {

// Accepts only text that from_chars reads to its very end as a finite double, so "12abc", "" and
// "inf" all give nullopt; a leading space or plus sign is refused too, because from_chars does not
// skip them.
std::optional<double> numberFrom(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The name is lowered byte by byte first, so "JPG", "Tiff" and "OME.TIF" match. The spellings of
// one format share a code: "jpeg" and "jpg" both give 0, and "ome.tif" and "ome.tiff" both give 6.
// Any other name, the empty one included, gives nullopt.
std::optional<int> fileFormatNamed(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "jpg" || lower == "jpeg") {
        return 0;
    }
    if (lower == "bmp") {
        return 3;
    }
    if (lower == "tif" || lower == "tiff") {
        return 4;
    }
    if (lower == "jp2") {
        return 5;
    }
    if (lower == "ome.tif" || lower == "ome.tiff") {
        return 6;
    }
    return std::nullopt;
}

// The text must pass through FilterFractionText unchanged, so any character that the filter would
// alter refuses the whole value rather than letting a cleaned copy be parsed. The seconds read by
// TypedPanelExposure must then lie within kExposureLowerLimit and kExposureUpperLimit, both ends
// included.
std::optional<double> exposureFromText(const std::string& text) {
    const std::string typed = FilterFractionText(text);
    if (typed != text) {
        return std::nullopt;  // signs, letters, spaces: not a time
    }
    const std::optional<double> seconds = TypedPanelExposure(text);
    if (!seconds || *seconds < kExposureLowerLimit || *seconds > kExposureUpperLimit) {
        return std::nullopt;
    }
    return seconds;
}

// Walks the tokens once; value() takes the next token as the option's argument and moves i past
// it, so that token is never read as an option of its own. A repeated option overwrites the
// earlier value. The first failure returns at once with what was parsed so far, so callers must
// look at error before using arguments.
ParsedArguments parseCaptureArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    CaptureArguments& a = parsed.arguments;
    // Kept apart from intervalSeconds because an explicit "--interval 0" leaves that field at its
    // default of 0, and the count check after the loop must still apply.
    bool intervalGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fails with the option's name when the option is the last token, as in a lone "--count".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                parsed.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--json") {
            a.json = true;
        } else if (arg == "--fine" || arg == "--quick") {
            a.fine = arg == "--fine";
        } else if (arg == "--camera") {
            if (!value(v)) {
                return parsed;
            }
            CameraChoice choice;
            // This only checks that the text names a camera; the CameraChoice built here is not
            // kept, only the raw text is.
            if (!CameraChoice::parse(v, choice)) {
                parsed.error = "--camera " + v + " names no camera (sim, aravis, aravis:ID)";
                return parsed;
            }
            a.camera = v;
        } else if (arg == "--settings") {
            if (!value(v)) {
                return parsed;
            }
            std::error_code ec;
            // The error_code overload does not throw for a missing or unreadable path;
            // is_regular_file answers false in that case and the option is refused.
            if (!std::filesystem::is_regular_file(v, ec)) {
                parsed.error = "--settings " + v + " is not a readable file";
                return parsed;
            }
            a.settingsFile = v;
        } else if (arg == "--exposure") {
            if (!value(v)) {
                return parsed;
            }
            a.exposureSeconds = exposureFromText(v);
            if (!a.exposureSeconds) {
                parsed.error = "--exposure " + v +
                               " is not a time between 1/16000 and 60 seconds (e.g. 0.5 or 1/12)";
                return parsed;
            }
        } else if (arg == "--format") {
            if (!value(v)) {
                return parsed;
            }
            a.fileFormat = fileFormatNamed(v);
            if (!a.fileFormat) {
                parsed.error = "--format " + v + " is not one of jpg, tif, bmp, jp2, ome.tif";
                return parsed;
            }
        } else if (arg == "--out") {
            if (!value(v)) {
                return parsed;
            }
            std::error_code ec;
            // A path that does not exist yet passes; only an empty value or an existing path that
            // is not a directory is refused.
            if (v.empty() ||
                (std::filesystem::exists(v, ec) && !std::filesystem::is_directory(v, ec))) {
                parsed.error = "--out " + v + " is not a folder";
                return parsed;
            }
            a.outFolder = v;
        } else if (arg == "--count") {
            if (!value(v)) {
                return parsed;
            }
            const std::optional<double> n = numberFrom(v);
            // Read as a double so that "3.0" passes while "2.5" fails the floor test; the range
            // 1..100000 keeps the cast to int within bounds.
            if (!n || *n < 1 || *n > 100000 || std::floor(*n) != *n) {
                parsed.error = "--count " + v + " is not a number of shots from 1 to 100000";
                return parsed;
            }
            a.count = static_cast<int>(*n);
        } else if (arg == "--interval") {
            if (!value(v)) {
                return parsed;
            }
            const std::optional<double> s = numberFrom(v);
            // Fractional seconds such as 0.25 pass; the upper end, 360000 seconds, is 100 hours.
            if (!s || *s < 0 || *s > 360000) {
                parsed.error = "--interval " + v + " is not a number of seconds from 0 to 360000";
                return parsed;
            }
            a.intervalSeconds = *s;
            intervalGiven = true;
        } else {
            parsed.error = "unknown argument " + arg;
            return parsed;
        }
    }
    // Checked after the loop so the options may come in any order, e.g. "--interval 5 --count 3".
    // An interval with the default count of 1 is refused, and the arguments parsed so far still
    // come back alongside the error.
    if (intervalGiven && a.count < 2) {
        parsed.error = "--interval needs --count of 2 or more";
    }
    return parsed;
}

// The options listed here follow the branches of parseCaptureArguments, and the exit statuses are
// the values main returns.
std::string captureUsage() {
    return "Usage: lumo-capture [options]\n"
           "Takes pictures with the camera, without a window, and saves them like Lumo1c does\n"
           "(capture information, thumbnail, never over an existing file).\n"
           "\n"
           "  --camera sim|aravis[:ID]  camera (default: SENSLINK_CAMERA or the settings)\n"
           "  --settings FILE           setting file for the shot settings\n"
           "  --fine | --quick          Fine or Quick mode (default: the settings')\n"
           "  --exposure TIME           exposure in seconds or as a fraction: 0.5, 1/12\n"
           "  --format jpg|tif|bmp|jp2|ome.tif  file format (default: the settings')\n"
           "  --out DIR                 folder for the pictures (default: the settings')\n"
           "  --count N                 number of shots (default 1)\n"
           "  --interval SECONDS        time between shot starts, with --count\n"
           "  --json                    print the saved files and their records as JSON\n"
           "  --help                    this text\n"
           "\n"
           "Exit status: 0 all saved; 1 interrupted (Ctrl+C, the pictures taken are kept);\n"
           "2 wrong arguments; 3 no camera; 4 camera in use by another program;\n"
           "5 a picture could not be saved; 6 the shot failed.\n";
}

}  // namespace lumo
