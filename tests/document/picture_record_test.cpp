/*
 * Checks that a picture's pixel calibration converts to a "PixelResolution=" text and to TIFF
 * resolution tags and back without changing the unit or the pixel size. It also checks that
 * afterRetouch marks a record as retouched and rescales its pixel size. Each case is encoded, then
 * decoded, and compared with the calibration it started from.
 */
#include "document/picture_record.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// A calibration goes out as a text and as TIFF tags and comes back from either; ImageJ's own
// unit names are understood, a plain dots-per-inch file is not calibrated.
TEST(PictureRecordTest, CalibrationsRoundTripThroughTextsAndTiffTags) {
    // A calibration holds metres per pixel and a unit index. In these cases index 0 is written as
    // cm, 1 as mm, 2 as um and 3 as nm.
    struct Case {
        PictureCalibration calibration;
        const char* text;
    };
    const Case cases[] = {
        {{0.25e-6, 2}, "PixelResolution=0.25 um"},
        {{12.5e-3, 1}, "PixelResolution=12.50 mm"},
        {{0.5e-2, 0}, "PixelResolution=0.50 cm"},
        {{80e-9, 3}, "PixelResolution=80.00 nm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pixelResolutionText(c.calibration), c.text);
        const auto fromText = calibrationFromText(c.text);
        ASSERT_TRUE(fromText.has_value());
        EXPECT_EQ(fromText->unit, c.calibration.unit);
        // The pixel sizes are compared as a ratio within 1e-9, because a decimal text such as
        // "0.25" need not give back the same double.
        EXPECT_NEAR(fromText->metresPerPixel / c.calibration.metresPerPixel, 1.0, 1e-9);
        const auto fromTiff = calibrationFromTiff(tiffResolutionOf(c.calibration));
        ASSERT_TRUE(fromTiff.has_value());
        EXPECT_EQ(fromTiff->unit, c.calibration.unit);
        EXPECT_NEAR(fromTiff->metresPerPixel / c.calibration.metresPerPixel, 1.0, 1e-9);
    }
    // An absent calibration still writes the key, with "None" and a trailing blank. Reading that
    // text back gives no calibration.
    EXPECT_EQ(pixelResolutionText(std::nullopt), "PixelResolution=None ");
    // The refused texts cover an unknown unit, a negative size, a missing blank before the unit,
    // an empty text and a missing key.
    for (const char* text : {"PixelResolution=None ", "PixelResolution=0.25 furlong",
                             "PixelResolution=-1 um", "PixelResolution=0.25um", "", "0.25 um"}) {
        EXPECT_FALSE(calibrationFromText(text).has_value()) << text;
    }
    // No calibration gives default TIFF tags, and default tags read back as no calibration, so an
    // uncalibrated file stays uncalibrated.
    EXPECT_EQ(tiffResolutionOf(std::nullopt), TiffResolution{});
    EXPECT_FALSE(calibrationFromTiff(TiffResolution{}).has_value());
    // The tags give 40000 pixels per centimetre, so one pixel is 0.01 m / 40000 = 0.25e-6 m. The
    // "unit=micron" line in the description selects unit 2.
    TiffResolution imagej{40000.0, TiffResolution::Unit::Centimetre, "ImageJ=1.54f\nunit=micron\n"};
    ASSERT_TRUE(calibrationFromTiff(imagej).has_value());
    EXPECT_NEAR(calibrationFromTiff(imagej)->metresPerPixel, 0.25e-6, 1e-15);
    EXPECT_EQ(calibrationFromTiff(imagej)->unit, 2);
}

// Retouch keeps the record and marks it; a size change scales the pixel size inversely.
TEST(PictureRecordTest, RetouchScalesThePixelSizeOnlyWithTheSides) {
    PictureRecord shot;
    shot.origin = PictureOrigin::Shot;
    shot.taken = "2026:03:05 14:07:09";
    shot.calibration = PictureCalibration{0.645e-6, 2};
    // A scale of 1.0 keeps the record, its date and its calibration as they are, and only sets the
    // retouched flag.
    const PictureRecord turned = shot.afterRetouch(1.0);
    EXPECT_TRUE(turned.retouched);
    EXPECT_EQ(turned.taken, shot.taken);
    EXPECT_EQ(turned.calibration, shot.calibration);
    const PictureRecord half = shot.afterRetouch(0.5);
    ASSERT_TRUE(half.calibration.has_value());
    // Halving the sides doubles the pixel size: 0.645e-6 / 0.5 = 1.29e-6 m.
    EXPECT_DOUBLE_EQ(half.calibration->metresPerPixel, 1.29e-6);
    // A scale of zero drops the calibration rather than dividing by zero.
    EXPECT_FALSE(shot.afterRetouch(0.0).calibration.has_value());
    EXPECT_FALSE(PictureRecord{}.afterRetouch(0.5).calibration.has_value());
}

}  // namespace
}  // namespace lumo
