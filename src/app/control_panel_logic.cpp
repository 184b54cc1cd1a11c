/*
 * Pure functions behind the control panel, which keep no state between calls. They format the
 * option, compensation, white balance and time-lapse texts, and read a typed exposure time through
 * leadingNumber. They also size the exposure slider, check whether a time-lapse may start and map
 * an exception from a shot to a message.
 */
#include "app/control_panel_logic.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <system_error>

namespace lumo {
namespace {

// The AE compensation steps are limited to this range in both directions of conversion.
constexpr int kMinStep = -8;
constexpr int kMaxStep = 8;

// A plain decimal number at the start of the text (digits and points only, as the exposure box
// keeps them); 0 without digits, std::nullopt when it does not fit a finite double.
std::optional<double> leadingNumber(std::string_view text) {
    // Text that does not start with a digit or a point counts as 0, not as an error: "abc" gives
    // 0.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    // The fixed format reads no exponent, and anything after the number is ignored: "2.5s" gives
    // 2.5, and "1e5" gives 1.
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0;  // a lone point
    }
    // result_out_of_range, from a number too large for a double, gives std::nullopt.
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string OptionSummary(bool shading, bool resizeSave, std::uint32_t resizeSaveSize,
                          bool autoPrint, bool timeLapse, bool enhance) {
    std::string text = shading ? "Shading\n" : "\n";
    // Size indices 0 to 2 give 75%, 50% and 25%; any other index, or resize off, gives an empty
    // line.
    static constexpr const char* kSizes[] = {"R:75%\n", "R:50%\n", "R:25%\n"};
    text += resizeSave && resizeSaveSize < 3 ? kSizes[resizeSaveSize] : "\n";
    text += autoPrint && !timeLapse ? "Print\n" : "\n";
    text += enhance ? "Enhance" : "\n";
    return text;
}

std::string CompensationText(int step) {
    std::string text = std::to_string(step);
    // std::to_string already gives "-2" for negative steps, so only positive steps need the '+'.
    if (step > 0) {
        text.insert(text.begin(), '+');
    }
    return text;
}

std::string WhiteBalanceStateText(const std::optional<std::array<double, 3>>& measured) {
    if (!measured) {
        return "Not measured: the camera's own colours";
    }
    char text[96];
    std::snprintf(text, sizeof text, "Measured balance in force: R %.2f  G %.2f  B %.2f",
                  (*measured)[0], (*measured)[1], (*measured)[2]);
    return text;
}

int CompensationFromSetting(std::uint32_t stored) {
    // The stored bits are read as signed, so 0xFFFFFFFE is -2; the value is then limited to -8 to
    // +8.
    const auto step = static_cast<std::int32_t>(stored);
    return step < kMinStep ? kMinStep : (step > kMaxStep ? kMaxStep : step);
}

std::uint32_t CompensationToSetting(int step) {
    const int limited = step < kMinStep ? kMinStep : (step > kMaxStep ? kMaxStep : step);
    // The value goes back through int32, so -2 is stored as 0xFFFFFFFE.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(limited));
}

std::string ReadBackText(std::string text) {
    if (text == "1/1" || text == "1 / 1") {
        return "1";
    }
    return text;
}

std::optional<double> TypedExposureValue(std::string_view text) {
    // Only the first slash splits the text. With no slash, substr(0, npos) is the whole text.
    const std::size_t slash = text.find('/');
    const auto numerator = leadingNumber(text.substr(0, slash));
    if (!numerator) {
        return std::nullopt;
    }
    // "4" and "4/" both give 4.
    if (slash == std::string_view::npos || slash + 1 == text.size()) {
        return numerator;
    }
    const auto denominator = leadingNumber(text.substr(slash + 1));
    if (!denominator) {
        return std::nullopt;
    }
    // "1/4" gives 0.25. "1/0" gives infinity and "0/0" gives NaN, both refused below; a
    // non-numeric denominator reads as 0 and is refused the same way.
    const double quotient = *numerator / *denominator;
    if (!std::isfinite(quotient)) {
        return std::nullopt;
    }
    return quotient;
}

std::optional<double> TypedPanelExposure(std::string_view text) {
    // "-1/2", "" and "/4" are refused here; "/4" has no digit before the slash.
    if (text.starts_with('-') ||
        text.substr(0, text.find('/')).find_first_of("0123456789") == std::string_view::npos) {
        return std::nullopt;
    }
    return TypedExposureValue(text);
}

ExposureSliderGeometry SliderGeometryFor(int count) {
    ExposureSliderGeometry g;
    // A count below 1 returns the defaults: disabled, with both limits at 0.
    if (count < 1) {
        return g;
    }
    g.maximum = count - 1;
    // The step is a tenth of the count and at least 1: 35 entries give 3, and 15 give 1.
    g.step = count / 10 > 1 ? count / 10 : 1;
    g.enabled = true;
    return g;
}

std::int64_t IntervalSeconds(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds) {
    return static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 +
           static_cast<std::int64_t>(seconds);
}

std::string TimerTotalTimeText(std::int64_t interval, std::uint32_t shots,
                               std::int64_t exposureSeconds) {
    // A negative interval counts as 0. The product is taken in 64 bits.
    std::int64_t total = static_cast<std::int64_t>(shots) * std::max<std::int64_t>(interval, 0);
    if (shots > 0) {
        total += std::max<std::int64_t>(exposureSeconds, 0);
    }
    char text[64];
    // For example, a total of 3725 s prints as " 1 :  2 :  5".
    std::snprintf(text, sizeof text, "%2lld : %2lld : %2lld", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

std::string TimerTotalSizeText(std::uint64_t pixels, std::uint32_t shots) {
    // Each picture takes 3 bytes per pixel: 1,000,000 pixels times 10 shots is 30,000,000 bytes,
    // shown as " 28.6 MB".
    const double bytes = static_cast<double>(pixels) * 3.0 * static_cast<double>(shots);
    char text[64];
    std::snprintf(text, sizeof text, "%5.1f MB", bytes / 1024.0 / 1024.0);
    return text;
}

TimeLapseStart CheckTimeLapseStart(std::int64_t interval, std::int64_t minimumSeconds,
                                   std::uint32_t shots) {
    // The interval is checked before the shot count: with a 3 s exposure, 7 s is too short and 8 s
    // passes.
    if (interval < minimumSeconds + 5) {
        return TimeLapseStart::TooShort;
    }
    if (shots == 0) {
        return TimeLapseStart::NoShots;
    }
    return TimeLapseStart::Ok;
}

std::string TooShortIntervalText(std::int64_t minimumSeconds) {
    return "too short intervals\nThe interval must be at least " +
           std::to_string(minimumSeconds + 5) + " s: the exposure (" +
           std::to_string(minimumSeconds) + " s in whole seconds) + 5 s.";
}

std::string ShotExceptionMessage(std::exception_ptr error) {
    try {
        // Rethrowing lets the handlers below sort the exception by type. A system_error's code
        // value is compared with errno numbers, and an unlisted one is shown as a number.
        std::rethrow_exception(error);
    } catch (const std::system_error& e) {
        const int cause = e.code().value();
        switch (cause) {
            case ENOENT:
                return "FileNotFound";
            case EMFILE:
            case ENFILE:
                return "TooManyFIlesOpen";
            case EACCES:
            case EPERM:
                return "AccessDenied";
            case ENOSPC:
                return "DiskFull";
            default:
                return "File Error:" + std::to_string(cause);
        }
    } catch (const std::bad_alloc&) {
        return "MemoryException";
    } catch (...) {
        return "OtherException";
    }
}

}  // namespace lumo
