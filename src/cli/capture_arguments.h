#pragma once

// The command line of lumo-capture: what to take and where, checked before the camera is
// touched.

#include <optional>
#include <string>
#include <vector>

namespace lumo {

struct CaptureArguments {
    std::string camera;
    std::string settingsFile;
    std::optional<bool> fine;
    std::optional<double> exposureSeconds;
    std::optional<int> fileFormat;  // the settings' FileFormat code
    std::string outFolder;
    int count = 1;
    double intervalSeconds = 0.0;
    bool json = false;
    bool help = false;
};

// Empty error and the arguments, or the reason the line is refused.
struct ParsedArguments {
    CaptureArguments arguments;
    std::string error;
};

ParsedArguments parseCaptureArguments(const std::vector<std::string>& args);
std::string captureUsage();

// The FileFormat code of a format name (jpg, jpeg, tif, tiff, bmp, jp2), case-insensitive.
std::optional<int> fileFormatNamed(const std::string& name);
// A time in seconds ("0.5") or a fraction ("1/12"), within the exposure table's limits.
std::optional<double> exposureFromText(const std::string& text);

}  // namespace lumo
