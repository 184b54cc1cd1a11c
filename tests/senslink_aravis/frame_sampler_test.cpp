#include "senslink/aravis/frame_sampler.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/frame_sizes.h"

namespace lumo::arv {
namespace {

RoiLimits limitsFor(int width, int height, int step = 1) {
    RoiLimits l;
    l.widthMax = width;
    l.heightMax = height;
    l.widthStep = l.heightStep = l.offsetXStep = l.offsetYStep = step;
    return l;
}

// A camera frame whose pixels name their own position: blue = x, green = y, red = 7.
std::vector<std::uint8_t> coordinates(const Roi& roi) {
    std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(roi.width) * roi.height);
    for (int y = 0; y < roi.height; ++y) {
        for (int x = 0; x < roi.width; ++x) {
            std::uint8_t* p = &bgr[3 * (static_cast<std::size_t>(y) * roi.width + x)];
            p[0] = static_cast<std::uint8_t>(roi.x + x);
            p[1] = static_cast<std::uint8_t>(roi.y + y);
            p[2] = 7;
        }
    }
    return bgr;
}

// A sensor the size of the live frame maps pixel for pixel: the frame is the camera picture
// turned by the orientation code, cut to the readout, bottom row first in memory.
TEST(FrameSampler, LiveFramesOnALiveSizedSensorArePixelExact) {
    struct Case {
        std::uint32_t modeWord;
        RectL readout;
        // Camera position of frame pixel (x, y) counted from the top-left.
        int (*cameraX)(int x, int y, int w, int h);
        int (*cameraY)(int x, int y, int w, int h);
    };
    const Case cases[] = {
        {0x00, {}, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
        {0x08,
         {},
         [](int x, int, int w, int) { return w - 1 - x; },
         [](int, int y, int, int) { return y; }},
        {0x0C,
         {},
         [](int x, int, int w, int) { return w - 1 - x; },
         [](int, int y, int, int h) { return h - 1 - y; }},
        {0x10,
         {},
         [](int, int y, int, int) { return y; },
         [](int x, int, int w, int) { return w - 1 - x; }},
        {0x00,
         {100, 20, 300, 220},
         [](int x, int, int, int) { return 100 + x; },
         [](int, int y, int, int) { return 20 + y; }},
    };
    for (const Case& c : cases) {
        sim::FrameLayout f;
        ASSERT_TRUE(sim::computeLayout(kOperationLive, c.modeWord, c.readout, f));
        FrameSampler s;
        ASSERT_TRUE(s.plan(f, kLiveWidth, kLiveHeight, 1, limitsFor(kLiveWidth, kLiveHeight)));
        EXPECT_EQ(s.roi().width, f.sensorBounds.right - f.sensorBounds.left);
        const std::vector<std::uint8_t> bgr = coordinates(s.roi());
        std::vector<std::uint8_t> out(static_cast<std::size_t>(f.bytesPerLine) * f.height, 0xAB);
        s.render(bgr.data(), Tone::neutral(), out.data(), f.bytesPerLine, 0, f.height);
        for (int y = 0; y < f.height; y += 37) {
            for (int x = 0; x < f.width; x += 41) {
                const std::uint8_t* p =
                    &out[static_cast<std::size_t>(f.height - 1 - y) * f.bytesPerLine + 3 * x];
                ASSERT_EQ(p[0], static_cast<std::uint8_t>(c.cameraX(x, y, f.width, f.height)))
                    << "mode word " << c.modeWord << " at " << x << "," << y;
                ASSERT_EQ(p[1], static_cast<std::uint8_t>(c.cameraY(x, y, f.width, f.height)))
                    << "mode word " << c.modeWord << " at " << x << "," << y;
            }
        }
    }
}

// A square 2048 sensor: the fine frame covers its centred 4:3 band; live frames are binned
// twice and read only that band; a readout rectangle reads only the rows and columns under it.
TEST(FrameSampler, RegionAndBinningOnASquareSensor) {
    sim::FrameLayout live;
    ASSERT_TRUE(sim::computeLayout(kOperationLive, 0, {}, live));
    const int binning = FrameSampler::usefulBinning(live, 2048, 2048, 16);
    EXPECT_EQ(binning, 2);
    EXPECT_EQ(FrameSampler::usefulBinning(live, 2048, 2048, 1), 1);
    FrameSampler s;
    ASSERT_TRUE(s.plan(live, 2048, 2048, binning, limitsFor(1024, 1024)));
    EXPECT_EQ(s.roi(), (Roi{0, 130, 1024, 764, 2}));

    sim::FrameLayout quick;
    ASSERT_TRUE(sim::computeLayout(kOperationQuick, 0, {686, 0, 1372, 512}, quick));
    ASSERT_TRUE(s.plan(quick, 2048, 2048, 1, limitsFor(2048, 2048, 8)));
    const Roi& r = s.roi();
    EXPECT_EQ(r.x % 8, 0);
    EXPECT_EQ(r.width % 8, 0);
    EXPECT_LE(r.x, 1024);
    EXPECT_GE(r.x + r.width, 2048 - 8);
    EXPECT_LE(r.y, 260);
    EXPECT_GE(r.y + r.height, 260 + 764 - 8);
    EXPECT_LE(r.height, 764 + 16);
}

// A fine frame from a smaller sensor repeats camera pixels; a reduction averages them; the
// tone applies balances, then grey and negative.
TEST(FrameSampler, ScalingAndTone) {
    sim::FrameLayout quick;
    ASSERT_TRUE(sim::computeLayout(kOperationQuick, 0, {0, 0, 4, 2}, quick));
    FrameSampler s;
    // A sensor twice the quick frame: each frame pixel is the mean of a 2 x 2 block.
    ASSERT_TRUE(s.plan(quick, 2 * kQuickWidth, 2 * kQuickHeight, 1,
                       limitsFor(2 * kQuickWidth, 2 * kQuickHeight)));
    ASSERT_EQ(s.roi(), (Roi{0, 0, 8, 4, 1}));
    std::vector<std::uint8_t> bgr(3 * 8 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &bgr[3 * (y * 8 + x)];
            p[0] = static_cast<std::uint8_t>(10 * x + y);  // block means 10*2i + 5 + 2j + 0.5
            p[1] = 100;
            p[2] = static_cast<std::uint8_t>(y < 2 ? 0 : 200);
        }
    }
    const int bpl = sim::bytesPerLineFor(4);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bpl) * 2);
    s.render(bgr.data(), Tone::neutral(), out.data(), bpl, 0, 2);
    const std::uint8_t* top = &out[static_cast<std::size_t>(bpl)];  // bottom-up rows
    EXPECT_EQ(top[0], 6);                                           // (0 + 1 + 10 + 11) / 4 rounded
    EXPECT_EQ(top[3], 26);  // (20 + 21 + 30 + 31) / 4 rounded
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(out[2], 200);

    Tone tone = Tone::neutral();
    tone.lut[2].fill(255);
    tone.negative = true;
    s.render(bgr.data(), tone, out.data(), bpl, 0, 2);
    EXPECT_EQ(top[0], 255 - 6);
    EXPECT_EQ(top[2], 0);
    tone.negative = false;
    tone.mono = true;
    s.render(bgr.data(), tone, out.data(), bpl, 0, 2);
    EXPECT_EQ(top[0], top[1]);
    EXPECT_EQ(top[1], top[2]);

    sim::FrameLayout fine;
    ASSERT_TRUE(sim::computeLayout(kOperationFine, 0, {0, 0, 4, 4}, fine));
    ASSERT_TRUE(s.plan(fine, kFineWidth / 2, kFineHeight / 2, 1,
                       limitsFor(kFineWidth / 2, kFineHeight / 2)));
    EXPECT_EQ(s.roi(), (Roi{0, 0, 2, 2, 1}));
}

TEST(FrameSampler, RefusesARegionTheCameraCannotGive) {
    sim::FrameLayout live;
    ASSERT_TRUE(sim::computeLayout(kOperationLive, 0, {}, live));
    FrameSampler s;
    RoiLimits l = limitsFor(64, 64);
    l.widthMin = 128;
    EXPECT_FALSE(s.plan(live, 64, 64, 1, l));
    EXPECT_FALSE(s.plan(live, 0, 64, 1, limitsFor(64, 64)));
}

}  // namespace
}  // namespace lumo::arv
