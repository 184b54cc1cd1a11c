#pragma once

// The control panel's decisions that need no window: texts it shows, the typed exposure time,
// the exposure slider's geometry, the time-lapse start check and the messages for exceptions
// that escape a shot.

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// Four lines: shading, resize, auto print (not during time-lapse), enhancement.
std::string OptionSummary(bool shading, bool resizeSave, std::uint32_t resizeSaveSize,
                          bool autoPrint, bool timeLapse, bool enhance);

// The AE compensation step as shown: "+3", "0", "-2".
std::string CompensationText(int step);
// The step kept in its unsigned 32-bit setting, limited to -8 ... +8.
int CompensationFromSetting(std::uint32_t stored);
std::uint32_t CompensationToSetting(int step);

// The exposure read back from the camera shows "1" rather than "1/1" or "1 / 1".
std::string ReadBackText(std::string text);

// The value of a typed exposure box text ("a", "a/", "a/b"); std::nullopt when it is not a
// finite number ("1/0", "0/0", a number too long to hold), which must never reach the camera.
std::optional<double> TypedExposureValue(std::string_view text);
// The panel's exposure box also refuses a text without a digit before the slash (an empty box)
// and a negative time: the box shows the time in force again instead of the shortest time.
std::optional<double> TypedPanelExposure(std::string_view text);

// The slider over an exposure table of `count` entries. An empty table gives a disabled
// slider that has no entry to step to.
struct ExposureSliderGeometry {
    int minimum = 0;
    int maximum = 0;
    int step = 1;  // line and page size
    bool enabled = false;
};
ExposureSliderGeometry SliderGeometryFor(int count);

// Whole seconds of a time-lapse interval (64-bit: the three settings are unsigned 32-bit).
std::int64_t IntervalSeconds(std::uint32_t hours, std::uint32_t minutes, std::uint32_t seconds);

// The time-lapse totals, in 64 bits (9999 shots of 99:59:59 stay exact). Total time: shots x
// interval, plus the exposure once when there are shots, as "%2d : %2d : %2d" (hours may grow
// past two digits). Total size: shots uncompressed 24-bit pictures of `pixels` pixels each, as
// "%5.1f MB".
std::string TimerTotalTimeText(std::int64_t interval, std::uint32_t shots,
                               std::int64_t exposureSeconds);
std::string TimerTotalSizeText(std::uint64_t pixels, std::uint32_t shots);

enum class TimeLapseStart { Ok, TooShort, NoShots };
// The interval must leave five seconds beyond the exposure time (whole seconds); a run needs
// at least one shot.
TimeLapseStart CheckTimeLapseStart(std::int64_t interval, std::int64_t minimumSeconds,
                                   std::uint32_t shots);
// The refusal of a too short interval, with the shortest one that would do (the exposure in
// whole seconds + 5 s).
std::string TooShortIntervalText(std::int64_t minimumSeconds);
// The refusal of a white balance without an area, saying how to set one.
inline constexpr const char* kWhiteBalanceAreaText =
    "Please set white balance area\nWith WB pressed (Live page), drag a rectangle over a white "
    "or light grey part of the live picture, then press Start.";

// The Live page's line on the white balance: the kept measurement and its gains, or none.
std::string WhiteBalanceStateText(const std::optional<std::array<double, 3>>& measured);

// The message for an exception that escaped a shot: file errors by their cause, then memory,
// then anything else.
std::string ShotExceptionMessage(std::exception_ptr error);

}  // namespace lumo
