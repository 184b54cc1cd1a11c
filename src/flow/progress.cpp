/*
 * Formats the texts of the progress and save windows from the progress kind, the balance side and
 * a percentage, a remaining time or an animation frame. Fixed-size snprintf buffers truncate long
 * text rather than overflow.
 */
#include "flow/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lumo {

std::string ProgressTitle(int kind, int secondary) {
    if (kind == kProgressBalance) {
        return secondary == 1 ? "LUMO-1C measuring black balance"
                              : "LUMO-1C measuring white balance";
    }
    return "LUMO-1C in exposure operation";
}

std::string ProgressText(int kind, int secondary, int percent) {
    // Any kind other than assembling or balance gets the exposure wording.
    const char* format = "in exposure operation...(%d%%)";
    if (kind == kProgressAssembling) {
        format = "assembling image...(%d%%)";
    } else if (kind == kProgressBalance) {
        format = secondary == 1 ? "measuring black balance...(%d%%)"
                                : "measuring white balance...(%d%%)";
    }
    char text[64];
    std::snprintf(text, sizeof text, format, percent);
    return text;
}

std::string ProgressFirstText(int kind, int secondary) {
    // An assembling kind starts with the exposure wording at 0%.
    return ProgressText(kind == kProgressBalance ? kProgressBalance : kProgressExposure, secondary,
                        0);
}

std::string ProgressTimeText(const std::string& exposureText, double exposureSeconds,
                             double elapsedSeconds) {
    // A zero, negative or NaN exposure time, or an empty exposure text, gives an empty string.
    if (!(exposureSeconds > 0.0) || exposureText.empty()) {
        return {};
    }
    const std::string head = "Exposure " + exposureText + " s: ";
    // Example: exposure 90 s and elapsed 12.3 s give ceil(77.7) = 78, shown as 1 min 18 s left; a
    // negative elapsed time counts as 0.
    const double left = std::ceil(exposureSeconds - std::max(elapsedSeconds, 0.0));
    if (!(left > 0.0)) {
        return head + "reading out the picture";
    }
    // The value is capped at 1e9 s before the cast, so a huge exposure stays within long long.
    const auto seconds = static_cast<long long>(std::min(left, 1e9));
    char text[48];
    if (seconds >= 60) {
        std::snprintf(text, sizeof text, "%lld min %02lld s left", seconds / 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld s left", seconds);
    }
    return head + text;
}

std::string SaveFrameText(int frame) {
    static constexpr const char* kFrames[4] = {"Save Now -", "Save Now \\", "Save Now |",
                                               "Save Now /"};
    // The double modulo keeps negative frames in range, e.g. -1 maps to index 3.
    return kFrames[((frame % 4) + 4) % 4];
}

}  // namespace lumo
