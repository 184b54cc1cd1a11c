/*
 * Tests scaleTiffResolution, which turns a calibration into a TIFF resolution unit, a
 * pixels-per-unit value and an ImageJ description naming the shown unit. Each case picks a record,
 * Fine or Quick pixels and the save factor r. The last two checks require no result for a record
 * without a calibration or a zero factor.
 */
#include "annotation/scale_tiff.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

ScaleRecord optical(double objective, int shownUnit) {
    ScaleRecord r;
    r.method = 0;
    r.objectiveMagnification = objective;
    r.measuredLengthUnit = shownUnit;
    return r;
}

// givenCalibration(2, 1, 0) is 1 cm over 2 pixels, 2 pixels per centimetre.
ScaleRecord givenCalibration(int pixels, double length, int unit) {
    ScaleRecord r;
    r.method = 2;
    r.givenPixels = pixels;
    r.givenLength = length;
    r.givenLengthUnit = unit;
    return r;
}

TEST(ScaleTiffTest, ResolutionInTheUnitTheCalibrationShows) {
    using Unit = TiffResolution::Unit;
    struct Case {
        const char* name;
        ScaleRecord record;
        bool fine;
        double r;
        Unit unit;
        double pixelsPerUnit;
        const char* shownUnit;
    };
    // Quick pixels are 0.645e-4 cm, and saving at 0.5 doubles a Fine pixel to 0.43e-4 cm. 2 mm
    // over 4 pixels is 2 per mm, and 215 nm per pixel is 1/215 per nm, both with no TIFF unit.
    const Case cases[] = {
        // 0.215 um per Fine pixel, written as pixels per centimetre.
        {"optical 10x, Fine", optical(10, 2), true, 1.0, Unit::Centimetre, 1.0 / 0.215e-4, "um"},
        {"Quick pixels are three Fine ones", optical(10, 2), false, 1.0, Unit::Centimetre,
         1.0 / 0.645e-4, "um"},
        {"saved at 50 %", optical(10, 2), true, 0.5, Unit::Centimetre, 1.0 / 0.43e-4, "um"},
        {"centimetres", givenCalibration(2, 1, 0), true, 1.0, Unit::Centimetre, 2.0, "cm"},
        // Readers that honour the description would take centimetres for these units.
        {"millimetres", givenCalibration(4, 2, 1), true, 1.0, Unit::None, 2.0, "mm"},
        {"nanometres", optical(10, 3), true, 1.0, Unit::None, 1.0 / 215.0, "nm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = scaleTiffResolution(c.record, c.fine, c.r);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->unit, c.unit);
        // The ratio is compared so one relative tolerance serves values as far apart as 1/215 and
        // 46512.
        EXPECT_NEAR(t->pixelsPerUnit / c.pixelsPerUnit, 1.0, 1e-9);
        EXPECT_EQ(t->description, std::string("ImageJ=1.11a\nunit=") + c.shownUnit + "\n");
    }
    EXPECT_FALSE(scaleTiffResolution(ScaleRecord{}, true, 1.0).has_value());
    EXPECT_FALSE(scaleTiffResolution(optical(10, 2), true, 0.0).has_value());
}

}  // namespace
}  // namespace lumo
