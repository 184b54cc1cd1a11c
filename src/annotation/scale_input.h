#pragma once

// What the scale dialog accepts in its fields. Each rule gives the value to store, or the
// message the dialog shows before it puts the stored value back.

#include <optional>
#include <string_view>

namespace lumo {

namespace scale_message {
inline constexpr const char* kBarLength = "Please input decimal\nbetween 0.000 and 999999.999.";
inline constexpr const char* kBarWidth = "Please input integer\nbetween 1 and 999.";
inline constexpr const char* kMagnification = "Please input decimal\nbetween 0.01 and 9999.99.";
inline constexpr const char* kLength = "Please input decimal\nbetween 0.001 and 999999.999.";
inline constexpr const char* kFinePixels = "Please input integer\nbetween 1 and 9999.";
inline constexpr const char* kQuickPixels = "Please input decimal\nbetween 0.01 and 9999.99.";
inline constexpr const char* kMeasured = "Measured Value is invalid.\nPlease measure again.";
inline constexpr const char* kNoImage = "No image\nquit this operation";
inline constexpr const char* kNameComma = "A scale name cannot contain a comma or a line break.";
inline constexpr const char* kNameLength = "A scale name can have at most 63 characters.";
inline constexpr const char* kCaptionError = "LUMO-1 Error";
inline constexpr const char* kCaptionCaution = "LUMO-1 Caution";
}  // namespace scale_message

template <typename T>
struct ScaleInput {
    std::optional<T> value;
    const char* message = nullptr;  // set when refused
    bool ok() const { return value.has_value(); }
};

// A decimal made of digits, one point and blanks around it; empty for anything else.
std::optional<double> parseScaleDecimal(std::string_view text);
// Digits with blanks around them; empty for anything else (and past 9 digits).
std::optional<int> parseScaleInteger(std::string_view text);

// Bar length: 0 ... 999999.999.
ScaleInput<double> barLengthInput(std::string_view text);
// Bar width typed in shown pixels 1 ... 999, stored as round(value / r) (at least 1).
ScaleInput<int> barWidthInput(std::string_view text, double r);
// Objective or intermediate magnification: 0.01 ... 9999.99.
ScaleInput<double> magnificationInput(std::string_view text);
// Measured or given length: 0.001 ... 999999.999.
ScaleInput<double> lengthInput(std::string_view text);
// Given pixels typed as a Fine count 1 ... 9999, stored as round(value / r).
ScaleInput<int> fineGivenPixelsInput(std::string_view text, double r);
// Given pixels typed as a Quick count 0.01 ... 9999.99, stored as round(3 x value / r).
ScaleInput<int> quickGivenPixelsInput(std::string_view text, double r);
// A calibration name: no comma (it ends the name in the setting text), no line break, at most
// 63 characters (the record's length); nullptr when it can be stored.
const char* scaleNameProblem(std::string_view name);

}  // namespace lumo
