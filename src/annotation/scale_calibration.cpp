/*
 * Number formatting and Fine-pixel conversions for scale calibrations. Bar pixels come from
 * pixelSizeMetres and the unit's metres, and every text passes through scaleFixedText, which uses
 * std::to_chars.
 */
#include "annotation/scale_calibration.h"

#include <charconv>
#include <cmath>

#include "annotation/pixel_size.h"

namespace lumo {

int scaleRoundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

int scaleBarPixels(const ScaleRecord& record) {
    const std::optional<double> size = pixelSizeMetres(record);
    if (!size || !std::isfinite(record.barLength) || record.barLength <= 0.0) {
        return 0;
    }
    // Example: a length of 10 in a unit of 1e-6 m, with a pixel size of 2e-7 m, gives 50 pixels.
    const double pixels = record.barLength * lengthUnitMetres(record.barLengthUnit) / *size;
    // Compared before converting: a value past the int range must never reach the cast.
    if (!std::isfinite(pixels) || pixels + 0.5 >= kMaxScaleBarPixels + 1.0) {
        return 0;
    }
    return scaleRoundHalfUp(pixels);
}

void updateScaleBarPixels(ScaleRecord& record) {
    record.barPixels = scaleBarPixels(record);
}

double saveResizeFactor(bool resizeSave, int resizeSaveSize) {
    return resizeSave ? resizeFactorOfCode(resizeSaveSize + 1) : 1.0;
}

std::string scaleFixedText(double value, int decimals, int width) {
    char text[64];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // If the conversion fails, the text is "0". Spaces are added on the left only when the text is
    // shorter than the width.
    std::string out = ec == std::errc() ? std::string(text, end) : std::string("0");
    if (static_cast<int>(out.size()) < width) {
        out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
    }
    return out;
}

std::string scaleDecimalText(double value) {
    // The choice is made on the value rounded to hundredths. 2.5 gives 250 cents and the text "
    // 2.5", while 9.996 gives 1000 cents and " 10".
    const long long cents = std::llround(value * 100.0);
    if (cents % 100 == 0) {
        return scaleFixedText(static_cast<double>(cents / 100), 0, 3);
    }
    if (cents % 10 == 0) {
        return "  " + scaleFixedText(value, 1, 3);
    }
    return "  " + scaleFixedText(value, 2, 3);
}

std::string scaleListText(int value) {
    return scaleFixedText(value, 0, 4);
}

std::string finePixelCountText(int finePixels, double r) {
    return scaleFixedText(scaleRoundHalfUp(finePixels * r), 0);
}

std::string quickPixelCountText(int finePixels, double r) {
    const double quick = finePixels / 3.0 * r;
    // The tolerance absorbs floating-point error. 300 pixels at r 0.5 give "50", and 100 pixels at
    // r 1 give "33.33".
    if (std::fabs(quick - std::round(quick)) < 1e-9) {
        return scaleFixedText(std::round(quick), 0);
    }
    return scaleFixedText(quick, 2, 4);
}

int measuredFinePixels(double length, bool finePicture, double r) {
    if (!std::isfinite(length) || length <= 0.0 || !(r > 0.0)) {
        return 0;
    }
    // On a Quick picture the length is tripled before rounding. For example, 40.4 at r 0.5 gives
    // round(121.2) = 121, which is stored as 242.
    const double fine = scaleRoundHalfUp(finePicture ? length : 3.0 * length);
    const double stored = fine / r;
    return stored + 0.5 >= kMaxScaleBarPixels + 1.0 ? 0 : scaleRoundHalfUp(stored);
}

}  // namespace lumo
