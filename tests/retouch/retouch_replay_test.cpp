/*
 * Checks that recorded retouch entries replay through CKroRetouchCalc exactly as the direct calls
 * would. Each entry is a kind plus six integer parameters. replayRetouchOp applies one entry.
 * replayRetouch applies a list in order, stops at the first entry that fails, and answers 0 or
 * that entry's detail. Parameters are scaled integers: hundredths of a degree for a free turn, a
 * percentage for size, and hundredths of a preview unit for a crop.
 */
#include "retouch/retouch_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "retouch/preview_geometry.h"
#include "retouch_pictures.h"

namespace lumo {
namespace {

using retouch_test::noisePicture;
using retouch_test::samePixels;

// Each kind of entry made again gives what the edit itself gave.
TEST(RetouchReplayTest, EachEntryMakesItsEditAgain) {
    const CKroRetouchCalc calc;
    struct Case {
        const char* name;
        RetouchOp op;
        std::function<void(Image&)> direct;
    };
    const Case cases[] = {
        {"enhance",
         {kRetouchEnhance, {120, -20, 15, 80, 0, 0}},
         [&](Image& p) {
             calc.Sharpness(&p, 120);
             calc.Brightness(&p, -20);
             calc.Contrast(&p, 15);
             calc.Gamma(&p, 80);
         }},
        {"colour",
         {kRetouchColor, {30, 200, -10, 5, -5, 12}},
         [&](Image& p) {
             calc.Hue(&p, 30);
             calc.Saturation(&p, 200);
             calc.Intensity(&p, -10);
             calc.ColorBalance(&p, 5, -5, 12);
         }},
        {"white",
         {kRetouchWhite, {200, 180, 160, 0, 0, 0}},
         [&](Image& p) { calc.WhiteBalance(&p, 200, 180, 160); }},
        {"black",
         {kRetouchBlack, {20, 10, 30, 0, 0, 0}},
         [&](Image& p) { calc.BlackBalance(&p, 20, 10, 30); }},
        {"size", {kRetouchSize, {75, 0, 0, 0, 0, 0}}, [&](Image& p) { calc.Resize(&p, 0.75); }},
        {"90 cw", {kRetouchRotate90CW, {}}, [&](Image& p) { calc.Rotate(&p, 90); }},
        {"90 ccw", {kRetouchRotate90CCW, {}}, [&](Image& p) { calc.Rotate(&p, -90); }},
        {"180", {kRetouchRotate180, {}}, [&](Image& p) { calc.Rotate(&p, 180); }},
        {"any angle",
         {kRetouchRotate, {-3350, 0, 0, 0, 0, 0}},
         [&](Image& p) { calc.Rotate(&p, -33.5); }},
        {"flip h", {kRetouchFlipHorizontal, {}}, [&](Image& p) { calc.FlipHorizontal(&p); }},
        {"flip v", {kRetouchFlipVertical, {}}, [&](Image& p) { calc.FlipVertical(&p); }},
        {"grey", {kRetouchGrayscale, {}}, [&](Image& p) { calc.GrayScale(&p, 8); }},
        {"negative", {kRetouchNegative, {}}, [&](Image& p) { calc.Negative(&p); }},
    };
    const Image start = noisePicture(150, 100, PixelFormat::BGR24);
    // Separate clones keep the replayed and direct results from sharing pixels with each other or
    // with start.
    for (const Case& c : cases) {
        Image replayed = start.clone();
        Image direct = start.clone();
        EXPECT_EQ(replayRetouchOp(calc, replayed, c.op), 0) << c.name;
        c.direct(direct);
        EXPECT_TRUE(samePixels(replayed, direct)) << c.name;
    }
}

// A crop's numbers are preview units of the picture it cut: made again after a turn that
// changed the preview scale, it cuts what the preview showed of the turned picture.
TEST(RetouchReplayTest, CropFollowsThePreviewScaleOfThePictureItCut) {
    const CKroRetouchCalc calc;
    const Image start = noisePicture(1372, 1024, PixelFormat::BGR24);
    Image turned = start.clone();
    ASSERT_EQ(calc.Rotate(&turned, 90), 0);  // 1024 x 1372: another preview scale
    const double s = previewScale(turned.width(), turned.height());
    ASSERT_NE(s, previewScale(start.width(), start.height()));
    // The band 50, 20, 300 x 400 on the preview.
    Image direct = turned.clone();
    // Each preview number is divided by the turned picture's scale and floored. This is the
    // conversion the replayed crop must match.
    ASSERT_EQ(calc.Crop(&direct, std::floor(50 / s), std::floor(20 / s), std::floor(300 / s),
                        std::floor(400 / s)),
              0);
    Image replayed = start.clone();
    ASSERT_EQ(replayRetouch(calc, replayed,
                            {{kRetouchRotate90CW, {}}, {kRetouchCrop, {5000, 2000, 30000, 40000}}}),
              0);
    EXPECT_TRUE(samePixels(replayed, direct));
}

// The list stops at the entry that fails and answers its detail; the entries before it stay.
TEST(RetouchReplayTest, AFailingEntryStopsTheListWithItsDetail) {
    const CKroRetouchCalc calc;
    const Image start = noisePicture(40, 30, PixelFormat::BGR24);
    Image expected = start.clone();
    calc.Negative(&expected);
    const struct {
        RetouchOp bad;
        int detail;
    } cases[] = {
        {{kRetouchEnhance, {0, 999, 0, 100, 0, 0}}, 4},  // brightness out of range
        {{kRetouchCrop, {500000, 500000, 100, 100, 0, 0}}, kRetouchCropDetail},  // outside
        {{99, {}}, kRetouchCropDetail},                                          // unknown kind
    };
    for (const auto& c : cases) {
        Image picture = start.clone();
        // The negative before the bad entry stays applied and the vertical flip after it never
        // runs, so the result equals start with only the negative.
        EXPECT_EQ(replayRetouch(calc, picture,
                                {{kRetouchNegative, {}}, c.bad, {kRetouchFlipVertical, {}}}),
                  c.detail);
        EXPECT_TRUE(samePixels(picture, expected)) << c.bad.kind;
    }
}

}  // namespace
}  // namespace lumo
