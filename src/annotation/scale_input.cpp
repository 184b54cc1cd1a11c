/*
 * Turns the dialog's field texts into stored values. Blanks are trimmed, the text is checked
 * against a digit-only alphabet, then parsed with from_chars and bounded. The pixel fields then
 * divide by the save-resize factor r and round half up. A refusal carries the field's message
 * instead of a value.
 */
#include "annotation/scale_input.h"

#include <charconv>
#include <cmath>

#include "annotation/scale_calibration.h"
#include "document/setting_codecs.h"

namespace lumo {
namespace {

// Only spaces and tabs count as blanks; an all-blank text trims to empty, which both parsers
// refuse.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

template <typename T>
ScaleInput<T> refused(const char* message) {
    return {std::nullopt, message};
}

template <typename T>
ScaleInput<T> accepted(T value) {
    return {value, nullptr};
}

std::optional<double> decimalIn(std::string_view text, double low, double high) {
    const std::optional<double> v = parseScaleDecimal(text);
    // A hair of tolerance: the bounds are typed with their decimals.
    if (!v || *v < low - 1e-9 || *v > high + 1e-9) {
        return std::nullopt;
    }
    return v;
}

}  // namespace

std::optional<double> parseScaleDecimal(std::string_view text) {
    const std::string_view t = trimBlanks(text);
    // The character check refuses signs, exponents and letters before from_chars sees them, and
    // demands a digit, so "." alone is refused; in "1.2.3" from_chars stops at the second point
    // and the end check refuses it.
    if (t.empty() || t.find_first_not_of("0123456789.") != std::string_view::npos ||
        t.find_first_of("0123456789") == std::string_view::npos) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> parseScaleInteger(std::string_view text) {
    const std::string_view t = trimBlanks(text);
    // Nine digits at most keep every accepted text below 10^9, inside int, so from_chars cannot
    // overflow here.
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) {
        return std::nullopt;
    }
    return value;
}

ScaleInput<double> barLengthInput(std::string_view text) {
    const auto v = decimalIn(text, 0.0, 999999.999);
    return v ? accepted(*v) : refused<double>(scale_message::kBarLength);
}

ScaleInput<int> barWidthInput(std::string_view text, double r) {
    const auto v = parseScaleInteger(text);
    // !(r > 0.0) also refuses a NaN factor. Example: 10 typed with r = 0.5 stores round(10 / 0.5)
    // = 20; with r = 4, 1 / 4 = 0.25 rounds to 0 and max lifts it to 1.
    if (!v || *v < 1 || *v > 999 || !(r > 0.0)) {
        return refused<int>(scale_message::kBarWidth);
    }
    return accepted(std::max(1, scaleRoundHalfUp(*v / r)));
}

ScaleInput<double> magnificationInput(std::string_view text) {
    const auto v = decimalIn(text, 0.01, 9999.99);
    return v ? accepted(*v) : refused<double>(scale_message::kMagnification);
}

ScaleInput<double> lengthInput(std::string_view text) {
    const auto v = decimalIn(text, 0.001, 999999.999);
    return v ? accepted(*v) : refused<double>(scale_message::kLength);
}

ScaleInput<int> fineGivenPixelsInput(std::string_view text, double r) {
    const auto v = parseScaleInteger(text);
    if (!v || *v < 1 || *v > 9999 || !(r > 0.0)) {
        return refused<int>(scale_message::kFinePixels);
    }
    return accepted(std::max(1, scaleRoundHalfUp(*v / r)));
}

ScaleInput<int> quickGivenPixelsInput(std::string_view text, double r) {
    const auto v = decimalIn(text, 0.01, 9999.99);
    if (!v || !(r > 0.0)) {
        return refused<int>(scale_message::kQuickPixels);
    }
    // The Quick count is tripled before the division, so 2.5 with r = 1 stores round(7.5) = 8.
    return accepted(std::max(1, scaleRoundHalfUp(3.0 * *v / r)));
}

const char* scaleNameProblem(std::string_view name) {
    // The explicit length 4 keeps the NUL in the set, where a plain literal would end before it;
    // comma, CR, LF and NUL all get the comma message.
    if (name.find_first_of(std::string_view(",\r\n\0", 4)) != std::string_view::npos) {
        return scale_message::kNameComma;
    }
    if (name.size() > ScaleRecord::kNameMax) {
        return scale_message::kNameLength;
    }
    return nullptr;
}

}  // namespace lumo
