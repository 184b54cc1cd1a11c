/*
 * Checks the maintenance edits of the exposure table. These are applying the generator's minimum,
 * maximum and division boxes, planning where a new explicit exposure goes and which listed entries
 * act the same, and the texts used in their messages. A fresh ExposureTable starts at the lower
 * limit, 60 s and a division of 10, and every refused edit must leave it that way.
 */
#include "app/maintenance_edits.h"

#include <gtest/gtest.h>

#include "document/exposure_table.h"

namespace lumo {
namespace {

using Result = GeneratorOutcome::Result;
// An unset box stands for a box the user did not edit.
constexpr auto kNone = std::nullopt;

TEST(MaintenanceEditsTest, GeneratorBoxesAreLimitedCheckedAndApplied) {
    struct Case {
        const char* name;
        int unit;
        GeneratorBoxes boxes;
        Result result;
        double min, max;  // the table's afterwards
        int division;
        bool maxLimited, minLimited;
    };
    const double low = kExposureLowerLimit;
    // The boxes are the minimum, the maximum and the division, read in the table's input unit. The
    // test checks, for every case, that generatedEntries has as many entries as the division.
    const Case cases[] = {
        {"typed", kUnitFraction, {"1/1000", "2", "5"}, Result::Applied, 0.001, 2, 5, false, false},
        {"milliseconds",
         kUnitMilliseconds,
         {"1", "1000", "4"},
         Result::Applied,
         0.001,
         1,
         4,
         false,
         false},
        // Unedited boxes keep the values in force rather than their rounded texts.
        {"only division",
         kUnitSeconds,
         {kNone, kNone, "31"},
         Result::Applied,
         low,
         60,
         31,
         false,
         false},
        {"duplicates",
         kUnitFraction,
         {kNone, kNone, "32"},
         Result::Duplicates,
         low,
         60,
         10,
         false,
         false},
        // Both limits are applied, not only the first one found.
        {"both beyond",
         kUnitFraction,
         {"1/20000", "100", "5"},
         Result::Applied,
         low,
         60,
         5,
         true,
         true},
        {"empty min", kUnitFraction, {"", kNone, kNone}, Result::Applied, low, 60, 10, false, true},
        {"one division",
         kUnitFraction,
         {kNone, kNone, "1"},
         Result::InvalidParameters,
         low,
         60,
         10,
         false,
         false},
        {"division overflows",
         kUnitFraction,
         {kNone, kNone, "99999999999"},
         Result::InvalidParameters,
         low,
         60,
         10,
         false,
         false},
        {"max below min",
         kUnitFraction,
         {"2", "1", kNone},
         Result::InvalidParameters,
         low,
         60,
         10,
         false,
         false},
        {"max limited onto min",
         kUnitFraction,
         {"60", "90", kNone},
         Result::InvalidParameters,
         low,
         60,
         10,
         true,
         false},
        {"x/0", kUnitFraction, {"1/0", "2", "5"}, Result::NotANumber, low, 60, 10, false, false},
        {"0/0",
         kUnitFraction,
         {kNone, "0/0", kNone},
         Result::NotANumber,
         low,
         60,
         10,
         false,
         false},
    };
    for (const Case& c : cases) {
        ExposureTable table;
        table.setInputUnit(c.unit);
        // Over the default range, a division of 31 is applied but 32 gives Duplicates. Values
        // beyond the limits are brought to them and flagged. A maximum of 90 limited to 60 equals
        // the minimum of 60, so it is refused while still reporting maxLimited.
        const GeneratorOutcome out = ApplyGeneratorBoxes(table, c.boxes);
        EXPECT_EQ(out.result, c.result) << c.name;
        EXPECT_DOUBLE_EQ(table.minSeconds(), c.min) << c.name;
        EXPECT_DOUBLE_EQ(table.maxSeconds(), c.max) << c.name;
        EXPECT_EQ(table.division(), c.division) << c.name;
        EXPECT_EQ(table.generatedEntries().size(), static_cast<std::size_t>(c.division)) << c.name;
        EXPECT_EQ(out.maxLimited, c.maxLimited) << c.name;
        EXPECT_EQ(out.minLimited, c.minLimited) << c.name;
    }
}

TEST(MaintenanceEditsTest, InsertionFindsItsPlaceAndTheEntriesThatActAlike) {
    // The default list has 45 entries, since 70 s, beyond the last entry, is planned at index 45.
    const std::vector<double>& table = DefaultExplicitExposures();
    struct Case {
        double seconds;
        bool listed;
        std::size_t index;
        std::vector<double> sameEffect;
    };
    const Case cases[] = {
        {1.0 / 2000, true, 5, {}},
        {1.0 / 16010, false, 0, {1.0 / 16000}},  // shorter than the first, acts like it
        {1.0 / 15990, false, 1, {1.0 / 16000}},  // longer than the first, acts like it
        {0.00075, false, 7, {}},
        {0.0007, false, 7, {1.0 / 1500}},  // 11 camera units, as 1/1500
        {70, false, 45, {}},               // appended without a question
    };
    for (const Case& c : cases) {
        // The index is where the value would be inserted, and sameEffect lists the entries the
        // camera would treat the same. 0.0007 s is 11 camera units, like 1/1500, while 0.00075 s
        // has no such neighbour.
        const ExposureInsertion plan = PlanExposureInsertion(table, c.seconds);
        EXPECT_EQ(plan.alreadyListed, c.listed) << c.seconds;
        EXPECT_EQ(plan.index, c.index) << c.seconds;
        EXPECT_EQ(plan.sameEffect, c.sameEffect) << c.seconds;
    }
    // An unsorted stored table is walked as it stands.
    EXPECT_EQ(PlanExposureInsertion({2.0, 1.0, 3.0}, 1.5).index, 0u);
    EXPECT_EQ(PlanExposureInsertion({}, 1.5).index, 0u);
}

TEST(MaintenanceEditsTest, MessageTexts) {
    // LimitTextInSeconds writes fractions as "1 / n", with spaces around the slash.
    EXPECT_EQ(LimitTextInSeconds(kExposureLowerLimit), "1 / 16000");
    EXPECT_EQ(LimitTextInSeconds(kExposureUpperLimit), "60");
    EXPECT_EQ(FillPlaceholders("time %s as %s.", {"1 / 2", "1/3"}), "time 1 / 2 as 1/3.");
    // When there are fewer values than placeholders, the template is returned unchanged.
    EXPECT_EQ(FillPlaceholders("%s and %s", {"%s"}), "%s and %s");
    EXPECT_EQ(DivisionBoxValue("31"), 31);
    // Empty or non-numeric division text reads as 0.
    EXPECT_EQ(DivisionBoxValue(""), 0);
    EXPECT_EQ(DivisionBoxValue("3a"), 0);
}

}  // namespace
}  // namespace lumo
