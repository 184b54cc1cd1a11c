/*
 * Tests ExposureTable and its free helpers: seconds to camera units and back, clamping, text in
 * four units, fraction text, and reading and writing the table's INI section. A table holds an
 * explicit list of times and a list generated between Min and Max with Division entries. The
 * active set picks which list the index functions use: set 0 is the generated list and set 1 the
 * explicit one. Tests that turn numbers into text run under the parameterised fixture in both "C"
 * and a decimal-comma locale. Sections are reached through ProfileSectionAccess, a bundle of read
 * and write callables. FakeSection backs it with a map and IniSectionAccess with an IniFile.
 */
#include "document/exposure_table.h"

#include "document/ini_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace lumo {
namespace {

// Camera units per second in these tests: 0.5 s is 8010 units and 60 s is 961200.
constexpr double kScale = 16020.0;
// NaN and infinity probe how each function handles input that is not finite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every number text here must come out the same whatever the user's numeric locale is, so the
// behaviour tests run once under "C" and once under a locale with a decimal comma.
class ExposureLocaleTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // setlocale returns null when the locale is missing, so the run is skipped rather than
        // failed.
        if (std::setlocale(LC_NUMERIC, GetParam()) == nullptr) {
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
        }
        if (std::strcmp(GetParam(), "C") != 0) {
            // Confirms that the second locale really uses a decimal comma; otherwise its run would
            // test nothing new.
            ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        }
    }
    // Restores "C" so that later tests, including the non-parameterised ones, start from the usual
    // numeric locale.
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

std::string localeTestName(const testing::TestParamInfo<const char*>& param) {
    return param.param[0] == 'C' ? "C" : "German";
}

INSTANTIATE_TEST_SUITE_P(Locales, ExposureLocaleTest, testing::Values("C", "de_DE.UTF-8"),
                         localeTestName);

// A section of an INI file held in memory; absent keys answer the given default.
struct FakeSection {
    std::map<std::string, std::string> keys;
    // Every key written is recorded in order, duplicates included, so a test can check the order
    // WriteExposureTable uses.
    std::vector<std::string> writeOrder;

    ProfileSectionAccess access() {
        ProfileSectionAccess a;
        a.readString = [this](std::string_view key, std::string_view def) {
            const auto it = keys.find(std::string(key));
            return it == keys.end() ? std::string(def) : it->second;
        };
        a.readInt = [this](std::string_view key, int def) {
            const auto it = keys.find(std::string(key));
            // std::stoi throws on text that is not a number, so keys read through readInt must
            // hold integer text in these tests.
            return it == keys.end() ? def : std::stoi(it->second);
        };
        a.writeString = [this](std::string_view key, std::string_view value) {
            keys[std::string(key)] = std::string(value);
            writeOrder.emplace_back(key);
        };
        return a;
    }
};

TEST(ExposureTableTest, FreshInstallationState) {
    const ExposureTable table;
    EXPECT_EQ(table.inputUnit(), kUnitFraction);
    EXPECT_EQ(table.activeSet(), 1);
    EXPECT_EQ(table.GetUnitLabel(), "sec (frc)");

    const std::vector<double>& entries = table.explicitEntries();
    // The default explicit list has 45 rising entries; it jumps from 1/12 straight to 1/6.
    ASSERT_EQ(entries.size(), 45u);
    EXPECT_EQ(entries.front(), 1.0 / 16000);
    EXPECT_EQ(entries[27], 1.0 / 12);
    EXPECT_EQ(entries[28], 1.0 / 6);  // no 1/10 and no 1/8
    EXPECT_EQ(entries[32], 1.0);
    EXPECT_EQ(entries.back(), 60.0);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        EXPECT_LT(entries[i - 1], entries[i]) << i;
    }

    // The generated entries form a geometric series: 60 / 6.25e-5 = 960000 over nine steps gives a
    // ratio of about 4.62, and 6.25e-5 × 4.62 ≈ 0.000288786. The tolerance is relative, 1e-5 of
    // each value.
    const double generated[] = {6.25e-05, 0.000288786, 0.00133436, 0.00616553, 0.0284883,
                                0.131633, 0.60822,     2.81033,    12.9854,    60};
    ASSERT_EQ(table.generatedEntries().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(table.generatedEntries()[i], generated[i], generated[i] * 1e-5) << i;
    }
}

TEST_P(ExposureLocaleTest, GeneratorFailsExactlyWhenTwoEntriesActAlike) {
    ExposureTable table;
    table.setGeneratorParameters(6.25e-5, 60, 31);
    // GenerateTable returns 1 on success and 0 on refusal; a refusal leaves the previous list in
    // place.
    ASSERT_EQ(table.GenerateTable(), 1);
    ASSERT_EQ(table.generatedEntries().size(), 31u);
    EXPECT_DOUBLE_EQ(table.generatedEntries().front(), 6.25e-5);
    EXPECT_DOUBLE_EQ(table.generatedEntries().back(), 60.0);

    // With one more division the second and third entries both round to 2 camera units; the
    // table keeps its 31 entries.
    table.setGeneratorParameters(6.25e-5, 60, 32);
    EXPECT_EQ(table.GenerateTable(), 0);
    EXPECT_EQ(table.generatedEntries().size(), 31u);

    struct Case {
        double min, max;
        int division;
        int result;
        std::size_t size;  // generated entries afterwards (31 when the table is kept)
    };
    const Case cases[] = {
        {0.001, 1, 2, 1, 2},   // the two limits themselves
        {0.001, 1, 1, 0, 31},  // one entry is no choice (and its step divides by zero)
        {0.001, 1, 0, 0, 31},
        {0.001, 1, -3, 0, 31},
        {0.001, 0.001, 2, 0, 31},  // equal limits
        {1, 0.001, 5, 0, 31},      // Max below Min would walk the table backwards
        {0, 1, 5, 0, 31},          // log of zero
        {-1, 1, 5, 0, 31},
        {kNaN, 1, 5, 0, 31},
        {0.001, kNaN, 5, 0, 31},
        {0.001, kInf, 5, 0, 31},
        {0.001, 1, ExposureTable::kMaxDivision + 1, 0, 31},
    };
    for (const Case& c : cases) {
        ExposureTable t;
        t.setGeneratorParameters(6.25e-5, 60, 31);
        ASSERT_EQ(t.GenerateTable(), 1);
        t.setGeneratorParameters(c.min, c.max, c.division);
        EXPECT_EQ(t.GenerateTable(), c.result) << c.min << " " << c.max << " " << c.division;
        EXPECT_EQ(t.generatedEntries().size(), c.size) << c.min << " " << c.max;
        for (double e : t.generatedEntries()) {
            EXPECT_TRUE(std::isfinite(e));
        }
    }
}

TEST(ExposureTableTest, NearestEntryPrefersTheShorterTimeOnATie) {
    ExposureTable table;
    // Binary fractions, so that the halfway points are exact ties.
    table.setExplicitEntries({0.125, 0.25, 0.5, 1.0});
    struct Case {
        double seconds;
        int index;
    };
    // The midpoint 0.1875 between 0.125 and 0.25 picks index 0, the shorter time, while 0.18751
    // picks 1. NaN maps to the last entry and minus infinity to the first.
    const Case cases[] = {
        {0.0, 0},  {0.125, 0},  {0.1875, 0}, {0.18751, 1}, {0.25, 1}, {0.375, 1}, {0.3751, 2},
        {0.75, 2}, {0.7501, 3}, {1.0, 3},    {5.0, 3},     {kInf, 3}, {kNaN, 3},  {-kInf, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.FindNearestEntry(c.seconds), c.index) << c.seconds;
    }
    // Units are turned back into seconds first: 8010 / 16020 = 0.5 s gives index 2. 1602 units is
    // 0.1 s, below the first entry, so index 0. 160200 units is 10 s, above the last entry, so
    // index 3.
    EXPECT_EQ(table.FindNearestEntryUnits(8010, kScale), 2);    // 0.5 s
    EXPECT_EQ(table.FindNearestEntryUnits(1602, kScale), 0);    // 0.1 s
    EXPECT_EQ(table.FindNearestEntryUnits(160200, kScale), 3);  // 10 s

    table.setActiveSet(0);
    EXPECT_EQ(table.GetEntryCount(), 10);
    EXPECT_EQ(table.FindNearestEntry(60.0), 9);
}

TEST(ExposureTableTest, EmptyActiveSetHasNoEntryToIndex) {
    ExposureTable table;
    table.setExplicitEntries({});
    const int sets[] = {1, 2, -1};
    for (int set : sets) {
        table.setActiveSet(set);
        EXPECT_EQ(table.GetEntryCount(), 0) << set;
        const int nearest = table.FindNearestEntry(1.0);
        EXPECT_EQ(nearest, -1) << set;
        // -1 is outside the list, so the lookups give no value and empty text instead of failing.
        EXPECT_FALSE(table.GetEntrySeconds(nearest).has_value());
        EXPECT_EQ(table.GetEntryText(nearest), "");
    }
    table.setActiveSet(0);
    EXPECT_FALSE(table.GetEntrySeconds(10).has_value());
    EXPECT_FALSE(table.GetEntrySeconds(-1).has_value());
    // With set 0, valid indexes run from 0 to 9.
    EXPECT_EQ(table.GetEntrySeconds(9).value(), table.generatedEntries()[9]);
}

TEST_P(ExposureLocaleTest, SecondsAndCameraUnits) {
    constexpr std::uint32_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        double seconds;
        std::uint32_t units;
    };
    // The cases show how seconds become units. From one second up, the time is rounded half up to
    // whole seconds and then scaled: 1.5 and 2.4 both give 2 s, so 32040. Below one second the
    // fraction of a unit is dropped: 0.99999 × 16020 = 16019.84 gives 16019. NaN gives 1 unit,
    // infinity 961200, and 1e12 the largest 32-bit value.
    const Case cases[] = {
        {0.5, 8010},  {1.5, 32040},       {2.4, 32040},     {2.5, 48060},
        {1.0, 16020}, {1.0000001, 16020}, {0.99999, 16019}, {60.0, 961200},
        {6.25e-5, 1}, {1e-5, 0},          {0.0, 0},         {-1.0, 0},
        {kNaN, 1},    {kInf, 961200},     {-kInf, 0},       {1e12, kMax32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsToUnits(c.seconds, kScale), c.units) << c.seconds;
    }
    // Before the camera reports its scale the document uses 12816 units per second.
    EXPECT_EQ(SecondsToUnits(2.0, 12816.7), 25632u);
    // 12816.7 acts as 12816 (2 × 12816 = 25632). A zero scale gives 0 units, and a zero or NaN
    // scale gives 0 s rather than infinity or NaN.
    EXPECT_EQ(SecondsToUnits(1.0, 0.0), 0u);

    EXPECT_DOUBLE_EQ(UnitsToSeconds(8010, kScale), 0.5);
    EXPECT_DOUBLE_EQ(UnitsToSeconds(961200, kScale), 60.0);
    EXPECT_EQ(UnitsToSeconds(100, 0.0), 0.0);
    EXPECT_EQ(UnitsToSeconds(100, kNaN), 0.0);

    ExposureTable table;
    struct InputCase {
        int unit;
        double value, seconds;
    };
    // Fraction input is already in seconds, and the unknown unit 7 is read as seconds too.
    const InputCase inputs[] = {{kUnitSeconds, 2.5, 2.5},
                                {kUnitFraction, 0.25, 0.25},
                                {kUnitMilliseconds, 5, 0.005},
                                {kUnitMicroseconds, 250, 0.00025},
                                {7, 3, 3}};
    for (const InputCase& c : inputs) {
        table.setInputUnit(c.unit);
        EXPECT_DOUBLE_EQ(table.InputToSeconds(c.value), c.seconds) << c.unit;
    }
}

TEST(ExposureTableTest, ClampKeepsTimesWithinTheLimits) {
    // The limits are 6.25e-5 and 60 s: NaN and negative times go to the lower limit and plus
    // infinity to the upper one.
    const double cases[][2] = {{1e-6, 6.25e-5},  {6.25e-5, 6.25e-5}, {1.0, 1.0},
                               {60, 60},         {60.5, 60},         {kInf, 60},
                               {-kInf, 6.25e-5}, {kNaN, 6.25e-5},    {-3, 6.25e-5}};
    for (const auto& c : cases) {
        double value = c[0];
        ClampExposure(value);
        EXPECT_EQ(value, c[1]) << c[0];
    }
}

TEST_P(ExposureLocaleTest, FormatsInEveryUnit) {
    struct Case {
        int unit;
        double seconds;
        const char* text;
    };
    // In fraction form, times below a second show "1 / n", with n = 1/seconds rounded half up (0.4
    // gives 2.5, then 3). Times of a second or more show a rounded whole number. Zero, NaN,
    // infinity and unknown units give empty text.
    const Case cases[] = {
        {kUnitSeconds, 0.0005, "0.000500"},
        {kUnitSeconds, 12.0, "12.000000"},
        {kUnitSeconds, 1.0 / 16000, "0.000063"},  // 0.0000625 rounds up
        {kUnitFraction, 0.0005, "1 / 2000"},
        {kUnitFraction, 1.0 / 16000, "1 / 16000"},
        {kUnitFraction, 1.0 / 3, "1 / 3"},
        {kUnitFraction, 0.4, "1 / 3"},  // 2.5 rounds half up
        {kUnitFraction, 2.0, "2"},
        {kUnitFraction, 2.5, "3"},
        {kUnitFraction, 1.0, "1"},
        {kUnitFraction, 0.0, ""},  // no "1 / inf"
        {kUnitMilliseconds, 0.001, "1.000"},
        {kUnitMilliseconds, 0.0000625, "0.063"},  // 0.0625 ms: a tie in binary, rounded up
        {kUnitMilliseconds, 60, "60000.000"},
        {kUnitMicroseconds, 0.0000625, "63"},  // 62.5 us
        {kUnitMicroseconds, 1.5, "1500000"},
        {4, 1.0, ""},
        {-1, 1.0, ""},
        {kUnitSeconds, kNaN, ""},
        {kUnitMicroseconds, kInf, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatExposureIn(c.unit, c.seconds), c.text) << c.unit << " " << c.seconds;
    }
    ExposureTable table;
    table.setInputUnit(kUnitMilliseconds);
    EXPECT_EQ(table.FormatExposure(0.001), "1.000");
    // Entry 0 of the default list is 1/16000 s = 0.0625 ms, shown rounded half up as "0.063".
    EXPECT_EQ(table.GetEntryText(0), "0.063");
    EXPECT_EQ(table.GetUnitLabel(), "msec");
    table.setInputUnit(9);
    EXPECT_EQ(table.GetUnitLabel(), "unknown");
    EXPECT_EQ(ExposureUnitComboText(kUnitFraction), "sec (fraction)");
    EXPECT_EQ(ExposureUnitLabel(kUnitMicroseconds), "usec");
}

TEST_P(ExposureLocaleTest, NumberTextsRoundHalfUpWithThreeDigitExponents) {
    // FormatFixed rounds exact ties away from zero, so -2.5 gives "-3", and it never switches to
    // exponent form.
    EXPECT_EQ(FormatFixed(0.5, 0), "1");
    EXPECT_EQ(FormatFixed(0.125, 2), "0.13");
    EXPECT_EQ(FormatFixed(0.124999, 2), "0.12");
    EXPECT_EQ(FormatFixed(9.9995, 3), "9.999");  // the double lies just below the tie
    EXPECT_EQ(FormatFixed(99.5, 0), "100");
    EXPECT_EQ(FormatFixed(-2.5, 0), "-3");
    EXPECT_EQ(FormatFixed(1e20, 1), "100000000000000000000.0");

    struct Case {
        double value;
        const char* text;
    };
    // FormatScientific writes six mantissa digits, a signed three-digit exponent and a dot
    // whatever the locale. 9.9999996 rounds into the next decade, "1.000000e+001".
    const Case cases[] = {
        {6.25e-5, "6.250000e-005"}, {60.0, "6.000000e+001"},      {0.0, "0.000000e+000"},
        {1.0 / 3, "3.333333e-001"}, {9.9999996, "1.000000e+001"}, {1e300, "1.000000e+300"},
        {-0.5, "-5.000000e-001"},   {1.0000005, "1.000001e+000"}, {5e-324, "4.940656e-324"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatScientific(c.value), c.text) << c.value;
    }
    EXPECT_EQ(FormatScientific(kNaN), "");
}

TEST_P(ExposureLocaleTest, FractionTextsAndTheirValues) {
    struct Case {
        const char* typed;
        const char* filtered;
        double value;
    };
    // The filter keeps digits, dots and the first slash: "1/2/4" becomes "1/24", and blanks, signs
    // and letters go. The value is numerator over denominator, and a missing denominator counts as
    // 1 ("1/" gives 1). A NaN or infinite quotient reads as 0.
    const Case cases[] = {
        {"1 / 2000", "1/2000", 0.0005},
        {"1/", "1/", 1.0},
        {"2/8", "2/8", 0.25},
        {"1.5/3", "1.5/3", 0.5},
        {"0.25", "0.25", 0.25},
        {"-3s", "3", 3.0},
        {"1/2/4", "1/24", 1.0 / 24},
        {"abc", "", 0.0},
        {"/4", "/4", 0.0},
        {"0/0", "0/0", 0.0},  // not a number: never a time
        {"1/0", "1/0", 0.0},  // infinite: never a time
        {"1/.", "1/.", 0.0},
    };
    for (const Case& c : cases) {
        const std::string filtered = FilterFractionText(c.typed);
        EXPECT_EQ(filtered, c.filtered) << c.typed;
        EXPECT_DOUBLE_EQ(FractionTextValue(filtered), c.value) << c.typed;
    }
    // The C runtime's number reading: leading blanks, a sign, the longest number prefix.
    EXPECT_EQ(ParseLeadingNumber("  -1.5e1x"), -15.0);
    EXPECT_EQ(ParseLeadingNumber("6.250000e-005"), 6.25e-5);
    // A comma ends the number even under the decimal-comma locale, and "nan", "inf" and
    // out-of-range text all read as 0.
    EXPECT_EQ(ParseLeadingNumber("3,5"), 3.0);
    EXPECT_EQ(ParseLeadingNumber("1e"), 1.0);
    EXPECT_EQ(ParseLeadingNumber("nan"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("inf"), 0.0);
    EXPECT_EQ(ParseLeadingNumber("1e999"), 0.0);
}

TEST_P(ExposureLocaleTest, IniSectionRoundTrip) {
    ExposureTable original;
    original.setInputUnit(kUnitMilliseconds);
    original.setActiveSet(0);
    original.setGeneratorParameters(0.001, 2.5, 7);
    ASSERT_EQ(original.GenerateTable(), 1);
    original.setExplicitEntries({0.5, 1.0 / 3, 0.0005});  // unsorted on purpose

    FakeSection section;
    original.WriteExposureTable(section.access());
    // The header keys come first, then Size, then one Entry key per explicit entry, numbered with
    // three digits from 000.
    const std::vector<std::string> order = {"Unit", "Set",      "Min",      "Max",     "Division",
                                            "Size", "Entry000", "Entry001", "Entry002"};
    EXPECT_EQ(section.writeOrder, order);
    // The unit is written as its integer code, here 2 for milliseconds.
    EXPECT_EQ(section.keys["Unit"], "2");
    EXPECT_EQ(section.keys["Min"], "1.000000e-003");
    EXPECT_EQ(section.keys["Max"], "2.500000e+000");
    EXPECT_EQ(section.keys["Size"], "3");
    EXPECT_EQ(section.keys["Entry001"], "3.333333e-001");

    ExposureTable reread;
    reread.ReadExposureTable(section.access());
    EXPECT_EQ(reread.inputUnit(), kUnitMilliseconds);
    EXPECT_EQ(reread.activeSet(), 0);
    EXPECT_EQ(reread.minSeconds(), 0.001);
    EXPECT_EQ(reread.maxSeconds(), 2.5);
    EXPECT_EQ(reread.division(), 7);
    ASSERT_EQ(reread.explicitEntries().size(), 3u);
    // Entries come back in the order written, not sorted.
    EXPECT_EQ(reread.explicitEntries()[0], 0.5);
    // Entries are stored with seven significant digits, so 1/3 returns only to within about 1e-7.
    EXPECT_NEAR(reread.explicitEntries()[1], 1.0 / 3, 1e-7);
    // Reading rebuilds the generated list from Min, Max and Division (7 entries) without a
    // separate GenerateTable call.
    EXPECT_EQ(reread.generatedEntries().size(), 7u);

    FakeSection defaults;
    ExposureTable fresh;
    fresh.WriteExposureTable(defaults.access());
    EXPECT_EQ(defaults.keys["Min"], "6.250000e-005");
    EXPECT_EQ(defaults.keys["Max"], "6.000000e+001");
    EXPECT_EQ(defaults.keys["Entry044"], "6.000000e+001");
    EXPECT_EQ(defaults.keys["Entry000"], "6.250000e-005");
}

TEST(ExposureTableTest, ReadingDamagedOrMissingKeys) {
    {
        FakeSection empty;
        ExposureTable table;
        table.setExplicitEntries({1.0});
        table.ReadExposureTable(empty.access());
        EXPECT_EQ(table.inputUnit(), kUnitFraction);
        // An empty section puts every field back to its default, replacing the {1.0} list set
        // before the read.
        EXPECT_EQ(table.explicitEntries(), DefaultExplicitExposures());
        EXPECT_EQ(table.generatedEntries().size(), 10u);
    }
    {
        // Missing and unreadable entries read as 0; duplicates leave the generated table empty.
        FakeSection damaged;
        damaged.keys = {{"Size", "3"},    {"Entry000", "nan"}, {"Entry002", "0.25"},
                        {"Min", "0.001"}, {"Max", "0.001"},    {"Division", "5"}};
        ExposureTable table;
        table.ReadExposureTable(damaged.access());
        EXPECT_EQ(table.explicitEntries(), (std::vector<double>{0.0, 0.0, 0.25}));
        EXPECT_TRUE(table.generatedEntries().empty());
        // The generated list is empty, so set 0 has nothing to find and the lookup returns -1.
        table.setActiveSet(0);
        EXPECT_EQ(table.FindNearestEntry(0.001), -1);
    }
    {
        FakeSection huge;
        huge.keys = {{"Size", "2000000000"}, {"Entry000", "0.5"}};
        ExposureTable table;
        table.ReadExposureTable(huge.access());
        // A huge Size is capped at kMaxStoredEntries, and the entries that are present are still
        // read.
        EXPECT_EQ(table.explicitEntries().size(),
                  static_cast<std::size_t>(ExposureTable::kMaxStoredEntries));
        EXPECT_EQ(table.explicitEntries()[0], 0.5);
    }
    {
        FakeSection negative;
        negative.keys = {{"Size", "-4"}};
        ExposureTable table;
        table.ReadExposureTable(negative.access());
        // A negative Size falls back to the 45 default entries.
        EXPECT_EQ(table.explicitEntries().size(), 45u);
    }
    ExposureTable reset;
    reset.setInputUnit(3);
    reset.setExplicitEntries({});
    // ResetToDefaults restores both the input unit and the default explicit list.
    reset.ResetToDefaults();
    EXPECT_EQ(reset.inputUnit(), kUnitFraction);
    EXPECT_EQ(reset.explicitEntries().size(), 45u);
}

TEST(ExposureTableTest, ThroughTheIniEngine) {
    IniFile file;
    // Names are matched regardless of case: "[exposuretable]" and "unit=3" are found through
    // kSectionName, and Size under [USER] is not read. Blanks and quotes around values are
    // dropped, so Min reads 0.001 and Max 2.0. Unit 3 is microseconds.
    file.parse(
        "[USER]\r\nSize=99\r\n[exposuretable]\r\nunit=3\r\nSize=-4\r\n"
        "Min= 1.000000e-003 \r\nMax=\"2.0\"\r\nDivision=4\r\n");
    ExposureTable table;
    table.ReadExposureTable(IniSectionAccess(file, ExposureTable::kSectionName));
    EXPECT_EQ(table.inputUnit(), kUnitMicroseconds);
    EXPECT_EQ(table.explicitEntries().size(), 45u);  // a negative size means the defaults
    EXPECT_EQ(table.minSeconds(), 0.001);
    EXPECT_EQ(table.maxSeconds(), 2.0);
    EXPECT_EQ(table.generatedEntries().size(), 4u);

    table.setExplicitEntries({0.5});
    table.WriteExposureTable(IniSectionAccess(file, ExposureTable::kSectionName));
    // Writing updates the existing section, found again under the name "ExposureTable", and leaves
    // Size under [USER] untouched.
    EXPECT_EQ(file.find("ExposureTable", "Size").value_or(""), "1");
    EXPECT_EQ(file.find("ExposureTable", "Entry000").value_or(""), "5.000000e-001");
    EXPECT_EQ(file.find("USER", "Size").value_or(""), "99");
}

}  // namespace
}  // namespace lumo
