/*
 * Checks the preview-side arithmetic: size labels for each output-size choice, the preview scale,
 * and converting preview lengths back to picture pixels. It also covers colour sampling under a
 * press or band and parsing of numeric fields with limits. BandTracker is driven through OnPress,
 * OnMove and OnRelease calls on a 686 x 512 picture area, with a crop set in one case. Each press
 * answers a Press value saying what the gesture became.
 */
#include "retouch/preview_geometry.h"

#include <gtest/gtest.h>

#include "retouch/band_tracker.h"

namespace lumo {
namespace {

TEST(PreviewGeometryTest, SizeTextsAndChoices) {
    struct Case {
        int width, height, bits, choice;
        const char* text;
    };
    // Choice 0 keeps the side, 1 gives three quarters (4116 -> 3087), 2 a half and 3 a quarter,
    // truncated so 3 becomes 0. The megabytes are width x height x bytes per pixel over 1048576.
    // For example, 4116 x 3072 x 3 = 37933056, which gives 36.18.
    const Case cases[] = {
        {4116, 3072, 24, 0, "  4116 x   3072    36.18MB"},
        {4116, 3072, 24, 1, "  3087 x   2304    20.35MB"},
        {4116, 3072, 8, 2, "  2058 x   1536     3.01MB"},
        {1372, 1024, 24, 3, "   343 x    256     0.25MB"},
        {3, 5, 24, 3, "     0 x      1     0.00MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            sizeText(sizeForChoice(c.width, c.choice), sizeForChoice(c.height, c.choice), c.bits),
            c.text);
    }
}

TEST(PreviewGeometryTest, CropsNeedOneSideOfAHundredPicturePixels) {
    const double s = previewScale(4116, 3072);  // 686 / 4116 = 1 / 6
    EXPECT_DOUBLE_EQ(s, 686.0 / 4116.0);
    struct Case {
        double width, height;  // picture pixels
        bool taken;
    };
    // Only one side must reach the limit: 101 x 1 is taken, while 90 x 90 and 99.9 x 99.9 are not.
    const Case cases[] = {
        {150, 20, true}, {20, 150, true}, {90, 90, false}, {101, 1, true}, {99.9, 99.9, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(cropLargeEnough({0, 0, c.width * s, c.height * s}, s), c.taken)
            << c.width << " x " << c.height;
    }
    // A side truncated in preview pixels, then divided by the scale and truncated.
    EXPECT_EQ(picturePixels(25.9, s), 150);
    EXPECT_EQ(picturePixels(100.0, previewScale(1372, 1024)), 200);
}

TEST(PreviewGeometryTest, SamplesStayInsideThePictureAndSumIn64Bits) {
    Image picture = Image::create(4, 3, PixelFormat::BGR24);
    std::uint8_t* last = picture.row(2) + 3 * 3;
    last[0] = 1;
    last[1] = 2;
    last[2] = 3;
    // A press on the last preview column and row reads the last pixel, not one past it.
    const SampleColour corner = samplePoint(picture, 4.0, 3.0);
    EXPECT_EQ(corner.red, 3);
    EXPECT_EQ(corner.blue, 1);
    // Coordinates are held inside the picture, so a negative x and a huge y read pixel (0, 2),
    // whose red is 0.
    EXPECT_EQ(samplePoint(picture, -2, 1e30).red, 0);
    // An area that starts at x = 4, past the last column, samples nothing. So does one narrower
    // than a pixel.
    EXPECT_FALSE(sampleArea(picture, {4, 0, 2, 2}).taken());
    EXPECT_FALSE(sampleArea(picture, {1, 1, 0.5, 3}).taken());
    const SampleColour quarter = sampleArea(picture, {2.7, 1.2, 9, 9});  // pixels (2..3, 1..2)
    EXPECT_EQ(quarter.red, 0);                                           // 3 / 4, truncated

    // A Fine picture of 255 sums beyond 32 bits.
    Image fine = Image::create(4116, 3072, PixelFormat::BGR24);
    std::fill(fine.bits(), fine.bits() + fine.byteSize(), 255);
    // The 12644352 pixels of 255 sum to 3224309760, above the signed 32-bit limit. The mean comes
    // out as 255 only when the sums are kept wide enough.
    const SampleColour white = sampleArea(fine, {0, 0, 4116, 3072});
    EXPECT_EQ(white.red, 255);
    EXPECT_EQ(white.green, 255);
    EXPECT_EQ(white.blue, 255);
}

TEST(PreviewGeometryTest, FieldsIgnorePartialTextAndLimitTheRest) {
    struct Case {
        const char* text;
        double low, high;
        std::optional<double> value;
    };
    // Text that is empty, or only a sign or a point, gives no value. Otherwise a leading number is
    // read, letters alone read as 0, and the result is held to low..high, even the overflowing
    // 1e999.
    const Case cases[] = {
        {"", -180, 180, std::nullopt},  {".", -180, 180, std::nullopt},
        {"-", -180, 180, std::nullopt}, {"200", -180, 180, 180.0},
        {"-500", -180, 180, -180.0},    {"12x", -180, 180, 12.0},
        {"abc", -180, 180, 0.0},        {"1.5", 0.05, 2.0, 1.5},
        {"9", 0.05, 2.0, 2.0},          {"0", 0.05, 2.0, 0.05},
        {"1e999", -100, 100, 100.0},    {"+7", -100, 100, 7.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldValue(c.text, c.low, c.high), c.value) << c.text;
    }
}

TEST(BandTrackerTest, DrawnBandsAreNormalisedAndSmallOnesDisappear) {
    BandTracker band;
    band.SetPictureArea(686, 512);
    // A drag from (100, 100) back to (40, 20) is stored with its top-left corner first and
    // positive sizes.
    EXPECT_EQ(band.OnPress(100, 100, false, false), BandTracker::Press::Drawing);
    band.OnMove(40, 20);
    EXPECT_TRUE(band.OnRelease());
    EXPECT_EQ(band.Band(), (PreviewRect{40, 20, 60, 80}));
    // Inside the band: it moves, held inside the picture.
    EXPECT_EQ(band.OnPress(50, 50, false, false), BandTracker::Press::Moving);
    // A moved band is held inside the area, so x stops at 686 - 60 = 626.
    band.OnMove(2000, 50);
    band.OnRelease();
    EXPECT_EQ(band.Band(), (PreviewRect{626, 20, 60, 80}));
    // Under 5 x 5 it goes.
    band.OnPress(10, 10, false, false);
    // A 4 x 30 band is dropped because one side is under 5. OnRelease answers false and the band
    // is hidden.
    band.OnMove(14, 40);
    EXPECT_FALSE(band.OnRelease());
    EXPECT_FALSE(band.Shown());
    // Outside the picture, and the right button.
    EXPECT_EQ(band.OnPress(687, 10, false, false), BandTracker::Press::Ignored);
    EXPECT_EQ(band.OnPress(10, 10, true, false), BandTracker::Press::Cleared);
    EXPECT_EQ(band.OnPress(10, 10, false, true), BandTracker::Press::Point);
}

TEST(BandTrackerTest, APendingCropLimitsPressesAndBands) {
    BandTracker band;
    band.SetPictureArea(686, 512);
    band.SetCrop(PreviewRect{100, 100, 200, 100});
    EXPECT_EQ(band.OnPress(50, 150, false, false), BandTracker::Press::Ignored);
    // With a crop set, a press must fall strictly inside it, and x = 100 is its left edge.
    EXPECT_EQ(band.OnPress(100, 150, false, false), BandTracker::Press::Ignored);  // on the edge
    EXPECT_EQ(band.OnPress(150, 150, false, false), BandTracker::Press::Drawing);
    // The band is cut to the crop, whose right edge is 300 and top is 100, giving 150 x 50.
    band.OnMove(600, 10);
    EXPECT_TRUE(band.OnRelease());
    EXPECT_EQ(band.Band(), (PreviewRect{150, 100, 150, 50}));
}

}  // namespace
}  // namespace lumo
