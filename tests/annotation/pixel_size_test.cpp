/*
 * Checks the pixel-size texts and metre value derived from a ScaleRecord. Helper builders fill the
 * fields read by method 0, 1 and 2. A table test then compares the Fine text, the Quick text and
 * the shown unit, including records that must read "None".
 */
#include "annotation/pixel_size.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Method 0 takes its size from the two magnifications; measuredLengthUnit picks the unit it is
// shown in.
ScaleRecord optical(double objective, double intermediate, int unit) {
    ScaleRecord r;
    r.method = 0;
    r.objectiveMagnification = objective;
    r.intermediateMagnification = intermediate;
    r.measuredLengthUnit = unit;
    return r;
}

// Method 1 divides measuredLength by measuredPixels; zero pixels means no measurement was taken.
ScaleRecord measured(int pixels, double length, int unit) {
    ScaleRecord r;
    r.method = 1;
    r.measuredPixels = pixels;
    r.measuredLength = length;
    r.measuredLengthUnit = unit;
    return r;
}

ScaleRecord given(int pixels, double length, int unit) {
    ScaleRecord r;
    r.method = 2;
    r.givenPixels = pixels;
    r.givenLength = length;
    r.givenLengthUnit = unit;
    // Unit 0 here would show centimetres, so an "mm" result proves that givenLengthUnit is used
    // instead.
    r.measuredLengthUnit = 0;  // not the shown unit for this method
    return r;
}

TEST(PixelSizeTest, TextsByMethodWithOneStepToASmallerUnit) {
    struct Case {
        const char* name;
        ScaleRecord record;
        const char* fine;
        const char* quick;
        const char* unit;
    };
    // Quick is three times Fine: 0.215 reads 0.22 and 0.645 reads 0.65. given(4, 2, 1) is 2 mm
    // over 4 pixels, 0.50 mm, and Quick is 1.50.
    const Case cases[] = {
        {"optical 10x", optical(10, 1, 2), "0.22", "0.65", "um"},
        {"optical 200x0.35", optical(200, 0.35, 2), "0.03", "0.09", "um"},
        // "0.00" in cm moves once to mm, where it still reads 0.00.
        {"optical in cm", optical(200, 0.35, 0), "0.00", "0.00", "mm"},
        {"measured", measured(100, 50, 2), "0.50", "1.50", "um"},
        {"measured in mm, shown in um", measured(1000, 0.5, 1), "0.50", "1.50", "um"},
        {"given uses its own unit", given(4, 2, 1), "0.50", "1.50", "mm"},
        {"none", ScaleRecord{}, "None", "None", ""},
        {"optical magnification out of range", optical(0.001, 1, 2), "None", "None", ""},
        {"measurement not taken", measured(0, 1, 2), "None", "None", ""},
        {"given pixels out of range", given(1000000, 1, 2), "None", "None", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelSizeTexts t = pixelSizeTexts(c.record);
        EXPECT_EQ(t.fine, c.fine);
        EXPECT_EQ(t.quick, c.quick);
        EXPECT_EQ(t.unit, c.unit);
    }
}

TEST(PixelSizeTest, OpticalSizeFollowsTheCellPitch) {
    const auto size = pixelSizeMetres(optical(10, 1, 2));
    ASSERT_TRUE(size.has_value());
    // 10x with intermediate 1 is 0.215 um per Fine pixel, 0.215e-6 m. The tolerance of 1e-15
    // allows only rounding error.
    EXPECT_NEAR(*size, 0.215e-6, 1e-15);
}

}  // namespace
}  // namespace lumo
