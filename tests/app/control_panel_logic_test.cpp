/*
 * Checks the pure helpers behind the control panel. They cover the option summary text, the
 * exposure compensation step and its stored form, and the parsing of typed exposure times. They
 * also cover the exposure slider's range, the time-lapse interval check, the messages for failed
 * shots, and the timer's total time and size. Each test compares exact outputs for a table of
 * inputs, so the expected strings fix spacing and rounding as well as values.
 */
#include "app/control_panel_logic.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

namespace lumo {
namespace {

// The summary lines are shading, resize ratio, print and enhance, in that order. Size 0 gives 75
// %, size 1 gives 50 % and size 2 gives 25 %. Size 3, or resize switched off, leaves the ratio
// line blank.
TEST(ControlPanelLogicTest, OptionSummaryLines) {
    struct Case {
        bool shading, resize;
        std::uint32_t size;
        bool print, timeLapse, enhance;
        const char* text;
    } cases[] = {
        {false, false, 0, false, false, false, "\n\n\n\n"},
        {true, true, 1, false, false, true, "Shading\nR:50%\n\nEnhance"},
        {true, true, 1, true, false, true, "Shading\nR:50%\nPrint\nEnhance"},
        {false, true, 0, true, true, false, "\nR:75%\n\n\n"},  // no print during time-lapse
        {false, true, 2, false, false, false, "\nR:25%\n\n\n"},
        {false, true, 3, false, false, false, "\n\n\n\n"},  // unknown size
        {false, false, 2, false, false, false, "\n\n\n\n"},
    };
    for (const Case& c : cases) {
        const std::string text =
            OptionSummary(c.shading, c.resize, c.size, c.print, c.timeLapse, c.enhance);
        EXPECT_EQ(text, c.text);
        // For every one of these inputs, the summary stays within 27 characters.
        EXPECT_LE(text.size(), 27u);
    }
}

TEST(ControlPanelLogicTest, CompensationStepTextAndStoredForm) {
    // Positive steps are shown with an explicit plus sign, and zero is shown without a sign.
    EXPECT_EQ(CompensationText(8), "+8");
    EXPECT_EQ(CompensationText(0), "0");
    EXPECT_EQ(CompensationText(-8), "-8");
    EXPECT_EQ(CompensationFromSetting(CompensationToSetting(-3)), -3);
    // Negative steps are stored as their 32-bit two's complement, so -1 becomes 0xFFFFFFFF.
    // Reading back 0x80000000, the lowest signed value, is limited to -8, and 100 or 12 are
    // limited to +8.
    EXPECT_EQ(CompensationToSetting(-1), 0xFFFFFFFFu);
    EXPECT_EQ(CompensationFromSetting(100), 8);  // a damaged INI value is limited
    EXPECT_EQ(CompensationFromSetting(0x80000000u), -8);
    EXPECT_EQ(CompensationToSetting(12), 8u);
}

TEST(ControlPanelLogicTest, TypedExposureValues) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1/2000", 0.0005},
        {"1/", 1.0},
        {"2/8", 0.25},
        {"1.5", 1.5},
        {"", 0.0},
        {".", 0.0},
        {"/4", 0.0},
        {"1.2.3", 1.2},
        {"1/0", std::nullopt},
        {"0/0", std::nullopt},
        {"1/.", std::nullopt},
        {"0/5", 0.0},
    };
    // Nothing before the slash counts as 0 ("/4" gives 0), and a slash with nothing after it
    // leaves the numerator as it is ("1/" gives 1). Parsing stops at a second dot, so "1.2.3"
    // gives 1.2. A divisor that parses as 0, as in "1/0" or "1/.", gives no value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypedExposureValue(c.text), c.value);
    }
    // A number longer than a double can hold is not taken as 0 or infinity.
    EXPECT_EQ(TypedExposureValue(std::string(400, '9')), std::nullopt);
    EXPECT_EQ(TypedExposureValue("1/" + std::string(400, '9')), std::nullopt);
}

TEST(ControlPanelLogicTest, PanelBoxRefusesEmptyAndNegativeTimes) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"", std::nullopt},   {".", std::nullopt},    {"/4", std::nullopt},
                 {"-1", std::nullopt}, {"-1/2", std::nullopt}, {"0/0", std::nullopt},
                 {"0", 0.0},           {"1/4", 0.25},          {"2.", 2.0}};
    // The panel box is stricter than TypedExposureValue. It refuses empty text, a lone dot, a
    // missing numerator, negatives and 0/0, but still reads "0" as 0 and "2." as 2.
    for (const Case& c : cases) {
        EXPECT_EQ(TypedPanelExposure(c.text), c.value) << c.text;
    }
}

TEST(ControlPanelLogicTest, ReadBackShowsOneSecondPlainly) {
    // Only exactly one second is shortened, with or without spaces around the slash; "1 / 10"
    // keeps its form.
    EXPECT_EQ(ReadBackText("1 / 1"), "1");
    EXPECT_EQ(ReadBackText("1/1"), "1");
    EXPECT_EQ(ReadBackText("1 / 10"), "1 / 10");
}

TEST(ControlPanelLogicTest, SliderGeometry) {
    struct Case {
        int count, maximum, step;
        bool enabled;
    } cases[] = {
        {45, 44, 4, true}, {10, 9, 1, true}, {5, 4, 1, true},
        {1, 0, 1, true},   {0, 0, 1, false}, {-3, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The slider runs from 0 to count − 1 and is disabled when there are no entries; a
        // negative count acts like 0. With 45 entries the step is 4, and with 10 or fewer it is 1.
        const ExposureSliderGeometry g = SliderGeometryFor(c.count);
        EXPECT_EQ(g.minimum, 0);
        EXPECT_EQ(g.maximum, c.maximum);
        EXPECT_EQ(g.step, c.step);
        EXPECT_EQ(g.enabled, c.enabled);
    }
}

TEST(ControlPanelLogicTest, TimeLapseIntervalCheck) {
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    // The interval is hours × 3600 + minutes × 60 + seconds, so 1, 2, 3 gives 3600 + 120 + 3 =
    // 3723.
    EXPECT_EQ(IntervalSeconds(1, 2, 3), 3723);
    // Stored values are unsigned 32-bit: the sum must not wrap.
    EXPECT_EQ(IntervalSeconds(kMax, kMax, kMax), std::int64_t{kMax} * 3661);
    // A start needs an interval of at least the exposure plus 5 s, here 3 + 5 = 8. This is checked
    // before the shot count, so 7 s with no shots still gives TooShort, while 8 s with no shots
    // gives NoShots.
    EXPECT_EQ(CheckTimeLapseStart(8, 3, 1), TimeLapseStart::Ok);
    EXPECT_EQ(CheckTimeLapseStart(7, 3, 1), TimeLapseStart::TooShort);
    EXPECT_EQ(CheckTimeLapseStart(7, 3, 0), TimeLapseStart::TooShort);
    EXPECT_EQ(CheckTimeLapseStart(8, 3, 0), TimeLapseStart::NoShots);
    EXPECT_EQ(TooShortIntervalText(3),
              "too short intervals\nThe interval must be at least 8 s: the exposure (3 s in "
              "whole seconds) + 5 s.");
}

TEST(ControlPanelLogicTest, ShotExceptionMessages) {
    // Builds a filesystem_error that carries a generic errno code, which ShotExceptionMessage maps
    // to fixed texts. A code without its own text is shown as its number after "File Error:".
    const auto fileError = [](int cause) {
        return std::make_exception_ptr(std::filesystem::filesystem_error(
            "x", std::error_code(cause, std::generic_category())));
    };
    EXPECT_EQ(ShotExceptionMessage(fileError(ENOENT)), "FileNotFound");
    EXPECT_EQ(ShotExceptionMessage(fileError(EMFILE)), "TooManyFIlesOpen");
    EXPECT_EQ(ShotExceptionMessage(fileError(EACCES)), "AccessDenied");
    EXPECT_EQ(ShotExceptionMessage(fileError(ENOSPC)), "DiskFull");
    EXPECT_EQ(ShotExceptionMessage(fileError(EIO)), "File Error:" + std::to_string(EIO));
    // Running out of memory has its own text. Any other exception type, even one that is not a
    // standard exception, such as an int, gives OtherException.
    EXPECT_EQ(ShotExceptionMessage(std::make_exception_ptr(std::bad_alloc())), "MemoryException");
    EXPECT_EQ(ShotExceptionMessage(std::make_exception_ptr(std::runtime_error("?"))),
              "OtherException");
    EXPECT_EQ(ShotExceptionMessage(std::make_exception_ptr(42)), "OtherException");
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST(TimerTotalsTest, TimeAndSizeInSixtyFourBits) {
    // The total time is interval × shots plus the third argument, so 10 × 5 + 3 = 53. With no
    // shots the total is zero, whatever the other arguments are.
    EXPECT_EQ(TimerTotalTimeText(10, 5, 0), " 0 :  0 : 50");
    EXPECT_EQ(TimerTotalTimeText(10, 5, 3), " 0 :  0 : 53");
    EXPECT_EQ(TimerTotalTimeText(10, 0, 3), " 0 :  0 :  0");
    // 9999 shots of 99:59:59: 3,599,630,001 seconds, beyond 32 bits.
    EXPECT_EQ(TimerTotalTimeText(IntervalSeconds(99, 59, 59), 9999, 0), "999897 : 13 : 21");
    // The sizes match first argument × 3 bytes × shots, in units of 1,048,576 bytes: 4116 × 3072 ×
    // 3 × 10 / 1048576 = 361.76, shown as 361.8. The number is padded to at least five characters
    // before the decimal point.
    EXPECT_EQ(TimerTotalSizeText(4116ULL * 3072, 10), "361.8 MB");
    EXPECT_EQ(TimerTotalSizeText(4116ULL * 3072, 9999), "361721.6 MB");
    EXPECT_EQ(TimerTotalSizeText(1372ULL * 1024, 0), "  0.0 MB");
}

}  // namespace
}  // namespace lumo
