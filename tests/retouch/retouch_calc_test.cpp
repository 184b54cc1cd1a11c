/*
 * Checks CKroRetouchCalc. Its editing calls change an Image in place through a pointer and answer
 * 0, or -1 when the picture is missing or a value is out of range; a refused call leaves the
 * pixels as they were. Right-angle turns and flips are traced with coordinate pictures, whose
 * bytes record where each pixel came from. Tone, colour, sharpness, resize and crop edits are
 * checked against neutral values, range limits and a few worked pixels. Pictures are cloned before
 * editing, because a plain Image copy shares its pixels with the original.
 */
#include "retouch/retouch_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "retouch/plane_tables.h"
#include "retouch_pictures.h"

namespace lumo {
namespace {

using retouch_test::coordinatePicture;
using retouch_test::noisePicture;
using retouch_test::samePixels;

// Goes through row() so any row padding is skipped, and through bytesPerPixel() so the same helper
// serves BGR24 and Gray8.
const std::uint8_t* pixel(const Image& picture, int x, int y) {
    return picture.row(y) + x * picture.bytesPerPixel();
}

TEST(RetouchCalcTest, QuarterTurnClockwisePutsTheTopLeftPixelTopRight) {
    const CKroRetouchCalc calc;
    Image picture = coordinatePicture(3, 2);
    // A 3 x 2 picture turned clockwise becomes 2 x 3. The source's left column becomes the top
    // row, read from bottom to top.
    ASSERT_EQ(calc.Rotate(&picture, 90), 0);
    ASSERT_EQ(picture.width(), 2);
    ASSERT_EQ(picture.height(), 3);
    EXPECT_EQ(pixel(picture, 1, 0)[0], 0);  // was (0, 0)
    EXPECT_EQ(pixel(picture, 1, 0)[1], 0);
    EXPECT_EQ(pixel(picture, 0, 0)[1], 1);  // the bottom-left (0, 1) is now top-left
    EXPECT_EQ(pixel(picture, 0, 2)[0], 2);  // the bottom-right (2, 1) is now bottom-left
    EXPECT_EQ(pixel(picture, 0, 2)[1], 1);
}

TEST(RetouchCalcTest, RightAngleTurnsMoveEveryPixelExactly) {
    const CKroRetouchCalc calc;
    // Large enough for both threads and several cache blocks, odd sides.
    const Image source = coordinatePicture(201, 131);
    const int w = source.width();
    const int h = source.height();
    struct Case {
        double degrees;
        std::function<std::pair<int, int>(int, int)> from;  // target (x, y) -> source (x, y)
    };
    // Each entry maps a target pixel back to its source. 90 and -270 are the same clockwise
    // quarter turn, and -90 and 270 the counter-clockwise one. Either sign of 180 is a half turn,
    // and 0 or 360 leave every pixel in place.
    const Case cases[] = {
        {90,
         [h](int x, int y) {
             return std::pair{y, h - 1 - x};
         }},
        {-270,
         [h](int x, int y) {
             return std::pair{y, h - 1 - x};
         }},
        {-90,
         [w](int x, int y) {
             return std::pair{w - 1 - y, x};
         }},
        {270,
         [w](int x, int y) {
             return std::pair{w - 1 - y, x};
         }},
        {180,
         [w, h](int x, int y) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
        {-180,
         [w, h](int x, int y) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
        {360,
         [](int x, int y) {
             return std::pair{x, y};
         }},
        {0,
         [](int x, int y) {
             return std::pair{x, y};
         }},
    };
    for (const Case& c : cases) {
        Image picture = source.clone();
        ASSERT_EQ(calc.Rotate(&picture, c.degrees), 0) << c.degrees;
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const auto [sx, sy] = c.from(x, y);
                // Only the three colour bytes are compared. Mismatches are counted, so a wrong
                // angle fails once instead of once per pixel.
                wrong += std::memcmp(pixel(picture, x, y), pixel(source, sx, sy), 3) != 0;
            }
        }
        EXPECT_EQ(wrong, 0) << c.degrees;
    }
}

TEST(RetouchCalcTest, AnglesBeyondAFullTurnAndMissingPicturesAreRefused) {
    const CKroRetouchCalc calc;
    const Image source = noisePicture(5, 4, PixelFormat::BGR24);
    // Any angle beyond a full turn either way is refused, including 360.5.
    for (double degrees : {361.0, -361.0, 360.5, 1e9}) {
        Image picture = source;
        EXPECT_EQ(calc.Rotate(&picture, degrees), -1) << degrees;
        // The copy shares pixels with the source, so this also shows that a refused turn does not
        // replace the buffer.
        EXPECT_TRUE(picture.sharesPixelsWith(source));
        EXPECT_TRUE(samePixels(picture, noisePicture(5, 4, PixelFormat::BGR24)));
    }
    // A default-constructed Image and a null pointer both count as a missing picture, for turns as
    // for tone and balance edits.
    Image none;
    EXPECT_EQ(calc.Rotate(&none, 90), -1);
    EXPECT_EQ(calc.Rotate(nullptr, 90), -1);
    EXPECT_EQ(calc.Brightness(nullptr, 10), -1);
    EXPECT_EQ(calc.WhiteBalance(&none, 1, 2, 3), -1);
}

TEST(RetouchCalcTest, OtherAnglesTurnOnALargerCanvasWithTheFillOutside) {
    const CKroRetouchCalc calc;
    Image picture = Image::create(100, 50, PixelFormat::BGR24);
    std::fill(picture.bits(), picture.bits() + picture.byteSize(), 0);
    // The canvas grows to hold the turned corners, and the uncovered area takes the fill. The fill
    // is written blue first, so byte 0 is 1 and byte 2 is 3.
    ASSERT_EQ(calc.Rotate(&picture, 45, FillColour{1, 2, 3}), 0);
    EXPECT_EQ(picture.width(), 107);  // (100 + 50) / sqrt(2), rounded up
    EXPECT_EQ(picture.height(), 107);
    EXPECT_EQ(pixel(picture, 0, 0)[0], 1);
    EXPECT_EQ(pixel(picture, 0, 0)[2], 3);
    EXPECT_EQ(pixel(picture, 53, 53)[0], 0);  // the centre is picture

    Image grey = Image::create(10, 10, PixelFormat::Gray8);
    // Without a fill colour, a free-angle turn still keeps a Gray8 picture in Gray8.
    ASSERT_EQ(calc.Rotate(&grey, -30), 0);
    EXPECT_EQ(grey.format(), PixelFormat::Gray8);
    EXPECT_EQ(*grey.row(0), 255);  // white fill, as grey
}

TEST(RetouchCalcTest, FlipsMirrorTheirAxis) {
    const CKroRetouchCalc calc;
    Image picture = coordinatePicture(3, 2);
    // The horizontal mirror moves column 2 to column 0. The vertical flip after it brings the old
    // bottom-right (2, 1) to the top-left.
    ASSERT_EQ(calc.FlipHorizontal(&picture), 0);
    EXPECT_EQ(pixel(picture, 0, 0)[0], 2);
    EXPECT_EQ(pixel(picture, 2, 1)[0], 0);
    EXPECT_EQ(pixel(picture, 2, 1)[1], 1);
    ASSERT_EQ(calc.FlipVertical(&picture), 0);
    EXPECT_EQ(pixel(picture, 0, 0)[0], 2);
    EXPECT_EQ(pixel(picture, 0, 0)[1], 1);
    Image grey = noisePicture(7, 3, PixelFormat::Gray8);
    ASSERT_EQ(calc.FlipHorizontal(&grey), 0);
    // Gray8 mirrors one byte per pixel, so the first sample of row 1 is the source's seventh.
    EXPECT_EQ(grey.row(1)[0], noisePicture(7, 3, PixelFormat::Gray8).row(1)[6]);
}

// Neutral values must leave a picture exactly as it was, in both formats, on one thread and
// on two.
TEST(RetouchCalcTest, NeutralValuesChangeNothing) {
    const CKroRetouchCalc calc;
    const std::pair<const char*, std::function<int(Image*)>> edits[] = {
        {"brightness", [&](Image* p) { return calc.Brightness(p, 0); }},
        {"contrast", [&](Image* p) { return calc.Contrast(p, 0); }},
        {"gamma", [&](Image* p) { return calc.Gamma(p, 100); }},
        {"sharpness", [&](Image* p) { return calc.Sharpness(p, 0); }},
        {"hue", [&](Image* p) { return calc.Hue(p, 0); }},
        {"saturation", [&](Image* p) { return calc.Saturation(p, 0); }},
        {"intensity", [&](Image* p) { return calc.Intensity(p, 0); }},
        {"colour", [&](Image* p) { return calc.ColorBalance(p, 0, 0, 0); }},
        {"white", [&](Image* p) { return calc.WhiteBalance(p, 255, 255, 255); }},
        {"black", [&](Image* p) { return calc.BlackBalance(p, 0, 0, 0); }},
        {"resize", [&](Image* p) { return calc.Resize(p, 1.0); }},
        {"rotate", [&](Image* p) { return calc.Rotate(p, -360); }},
    };
    for (PixelFormat format : {PixelFormat::BGR24, PixelFormat::Gray8}) {
        for (int side : {9, 301}) {
            const Image source = noisePicture(side, side, format);
            // Each edit runs on a fresh clone, so one edit cannot hide another's change. A failure
            // names both the edit and the side.
            for (const auto& [name, edit] : edits) {
                Image picture = source.clone();
                EXPECT_EQ(edit(&picture), 0) << name;
                EXPECT_TRUE(samePixels(picture, source)) << name << " " << side;
            }
        }
    }
}

TEST(RetouchCalcTest, ValuesOutsideTheirRangeAreRefusedAndChangeNothing) {
    const CKroRetouchCalc calc;
    // Sharpness 1000 and saturation -1000 are accepted elsewhere here, so 1001 and -1001 sit one
    // step past their limits. The crop starts at x = 50 on a picture only 20 wide.
    const std::pair<const char*, std::function<int(Image*)>> edits[] = {
        {"brightness", [&](Image* p) { return calc.Brightness(p, 256); }},
        {"contrast", [&](Image* p) { return calc.Contrast(p, -101); }},
        {"gamma", [&](Image* p) { return calc.Gamma(p, 4); }},
        {"sharpness", [&](Image* p) { return calc.Sharpness(p, 1001); }},
        {"hue", [&](Image* p) { return calc.Hue(p, 181); }},
        {"saturation", [&](Image* p) { return calc.Saturation(p, -1001); }},
        {"intensity", [&](Image* p) { return calc.Intensity(p, 101); }},
        {"colour", [&](Image* p) { return calc.ColorBalance(p, 0, 101, 0); }},
        {"white", [&](Image* p) { return calc.WhiteBalance(p, 256, 0, 0); }},
        {"black", [&](Image* p) { return calc.BlackBalance(p, 0, 0, -1); }},
        {"grey bits", [&](Image* p) { return calc.GrayScale(p, 4); }},
        {"resize", [&](Image* p) { return calc.Resize(p, 0.0); }},
        {"huge resize", [&](Image* p) { return calc.Resize(p, 1e6); }},
        {"crop outside", [&](Image* p) { return calc.Crop(p, 50, 0, 10, 10); }},
    };
    const Image source = noisePicture(20, 10, PixelFormat::BGR24);
    for (const auto& [name, edit] : edits) {
        Image picture = source.clone();
        EXPECT_EQ(edit(&picture), -1) << name;
        // The refusal must come before any pixel is touched.
        EXPECT_TRUE(samePixels(picture, source)) << name;
    }
}

TEST(RetouchCalcTest, GreyScaleMakesAnEightBitPictureThatLaterEditsKeep) {
    const CKroRetouchCalc calc;
    Image picture = Image::create(2, 1, PixelFormat::BGR24);
    const std::uint8_t bgr[6] = {0, 0, 255, 255, 255, 255};
    std::copy(bgr, bgr + 6, picture.row(0));
    // The conversion switches the format to Gray8. Colour-only edits on the result still answer 0
    // instead of being refused.
    ASSERT_EQ(calc.GrayScale(&picture, 8), 0);
    ASSERT_EQ(picture.format(), PixelFormat::Gray8);
    EXPECT_EQ(picture.row(0)[0], 77);  // red alone: 0.299
    EXPECT_EQ(picture.row(0)[1], 255);
    EXPECT_EQ(calc.Hue(&picture, 90), 0);
    EXPECT_EQ(calc.Saturation(&picture, 500), 0);
    EXPECT_EQ(calc.Negative(&picture), 0);
    EXPECT_EQ(calc.Rotate(&picture, 90), 0);
    EXPECT_EQ(calc.GrayScale(&picture, 8), 0);
    EXPECT_EQ(picture.row(0)[0], 178);  // 255 - 77, turned to the top
    EXPECT_EQ(calc.Sharpness(&picture, 300), 0);
    // A resize by 2 doubles the one-pixel width left by the turn, and the format stays Gray8.
    EXPECT_EQ(calc.Resize(&picture, 2.0), 0);
    EXPECT_EQ(picture.format(), PixelFormat::Gray8);
    EXPECT_EQ(picture.width(), 2);
}

TEST(RetouchCalcTest, ColourEditsTurnAndFadeColours) {
    const CKroRetouchCalc calc;
    auto red = [] {
        Image p = Image::create(1, 1, PixelFormat::BGR24);
        p.row(0)[2] = 200;
        return p;
    };
    Image turned = red();
    ASSERT_EQ(calc.Hue(&turned, 120), 0);  // red -> green
    EXPECT_EQ(turned.row(0)[0], 0);
    EXPECT_EQ(turned.row(0)[1], 200);
    EXPECT_EQ(turned.row(0)[2], 0);
    Image faded = red();
    // -1000 removes all colour, leaving the three channels equal.
    ASSERT_EQ(calc.Saturation(&faded, -1000), 0);
    EXPECT_EQ(faded.row(0)[0], faded.row(0)[2]);
    EXPECT_EQ(faded.row(0)[1], faded.row(0)[2]);
    Image negative = noisePicture(5, 5, PixelFormat::BGR24);
    ASSERT_EQ(calc.Negative(&negative), 0);
    EXPECT_EQ(negative.row(2)[4], 255 - noisePicture(5, 5, PixelFormat::BGR24).row(2)[4]);
    Image balanced = red();
    // The first balance value acts on red: red 200 comes out as colourBalanceTable(-100)[200], and
    // blue 0 stays 0.
    ASSERT_EQ(calc.ColorBalance(&balanced, -100, 0, 100), 0);
    EXPECT_EQ(balanced.row(0)[2], colourBalanceTable(-100)[200]);
}

TEST(RetouchCalcTest, SharpnessSteepensEdgesAndSofteningAveragesTheNeighbours) {
    const CKroRetouchCalc calc;
    Image flat = Image::create(300, 300, PixelFormat::BGR24);
    std::fill(flat.bits(), flat.bits() + flat.byteSize(), 90);
    // A flat picture has no edges, so no amount may change it, even at the borders.
    for (int amount : {1000, -1000, 7}) {
        Image picture = flat.clone();
        ASSERT_EQ(calc.Sharpness(&picture, amount), 0);
        EXPECT_TRUE(samePixels(picture, flat)) << amount;
    }
    // A dark left half next to a bright right half, over the rows both threads share.
    Image edge = Image::create(300, 300, PixelFormat::Gray8);
    for (int y = 0; y < 300; ++y) {
        std::fill(edge.row(y) + 150, edge.row(y) + 300, 200);
        std::fill(edge.row(y), edge.row(y) + 150, 50);
    }
    Image sharp = edge.clone();
    ASSERT_EQ(calc.Sharpness(&sharp, 250), 0);  // a = 1: c + (c - mean)
    // Rows 0 and 299 are the borders, and rows 149 and 150 are around where the threads meet; all
    // four must agree. At column 149 the 3 x 3 mean is (6 x 50 + 3 x 200) / 9 = 100.
    for (int y : {0, 149, 150, 299}) {
        EXPECT_EQ(sharp.row(y)[149], 0) << y;    // 50 + (50 - 100)
        EXPECT_EQ(sharp.row(y)[150], 250) << y;  // 200 + (200 - 150)
        EXPECT_EQ(sharp.row(y)[10], 50) << y;
    }
    Image dot = Image::create(3, 3, PixelFormat::Gray8);
    dot.row(1)[1] = 255;
    ASSERT_EQ(calc.Sharpness(&dot, -1000), 0);
    EXPECT_EQ(dot.row(1)[1], 28);  // 255 / 9
    // The corner gets the same 28, so a border pixel's mean also divides the centre's 255 by nine.
    EXPECT_EQ(dot.row(0)[0], 28);
}

TEST(RetouchCalcTest, CropTruncatesAndKeepsThePartInsideThePicture) {
    const CKroRetouchCalc calc;
    Image picture = coordinatePicture(10, 8);
    // The origin and width truncate to 1, 2 and 3. The height of 100 is cut to the 6 rows left
    // below y = 2.
    ASSERT_EQ(calc.Crop(&picture, 1.9, 2.7, 3.9, 100.0), 0);
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 6);
    EXPECT_EQ(pixel(picture, 0, 0)[0], 1);
    EXPECT_EQ(pixel(picture, 0, 0)[1], 2);
}

}  // namespace
}  // namespace lumo
