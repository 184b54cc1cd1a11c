// The signal chain: linear exposure and gain, noise, balances, colour modes, focus, and that the
// three modes show one slide.

#include <cmath>

#include "sim_fixture.h"

namespace lumo::test {
namespace {

// Adds a helper that lights the whole sensor evenly, which makes channel means easy to predict.
class ImagingTest : public SimTest {
protected:
    // level is the flat light level; raw gives linear output so means scale with the signal; noise
    // is off unless asked for.
    void flat(double level, bool raw, bool noise = false) {
        sim::Settings s;
        s.scene = sim::Scene::Flat;
        s.flatLevel = level;
        s.raw = raw;
        s.noise = noise;
        configure(s);
    }
};

TEST_F(ImagingTest, RawExposureAndGainActProportionally) {
    flat(0.2, true);
    rec_.Exposure = 1000;
    const double base = centreMean(take(), 1);
    // The base must stand clear of zero so that factors like 0.5 stay measurable within the 1.0
    // tolerance.
    ASSERT_GT(base, 10.0);
    struct Case {
        std::uint32_t exposure, gain;
        double factor;
    };
    // Exposure scales linearly, and each gain step doubles the signal: 1500 at gain 1 gives 1.5 x
    // 2 = 3 times the base.
    const Case cases[] = {{2000, 0, 2.0}, {3000, 0, 3.0}, {500, 0, 0.5},
                          {1000, 1, 2.0}, {1000, 2, 4.0}, {1500, 1, 3.0}};
    for (const Case& c : cases) {
        rec_.Exposure = c.exposure;
        rec_.Gain = c.gain;
        SimFrame f = take();
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_NEAR(centreMean(f, ch), base * c.factor, 1.0)
                << "exposure " << c.exposure << " gain " << c.gain;
        }
    }
    rec_.Exposure = 40000;
    rec_.Gain = 0;
    // A long enough exposure clips the centre at 255.
    EXPECT_EQ(centreMean(take(), 1), 255.0);
}

TEST_F(ImagingTest, DefaultExposureIsWellExposedShortIsDarkLongSaturates) {
    sim::Settings s;  // the slide, with noise
    configure(s);
    // Mean green over every fourth row and column of the default noisy slide.
    const auto meanGreen = [&](std::uint32_t exposure) {
        rec_.Exposure = exposure;
        SimFrame f = take();
        double sum = 0;
        for (int y = 0; y < f.frame.height; y += 4) {
            for (int x = 0; x < f.frame.width; x += 4) {
                sum += f.at(x, y)[1];
            }
        }
        return sum / ((f.frame.height / 4) * (f.frame.width / 4));
    };
    // 1335 is the default exposure, expected to fall between 120 and 230.
    const double normal = meanGreen(1335);
    EXPECT_GT(normal, 120.0);
    EXPECT_LT(normal, 230.0);
    EXPECT_LT(meanGreen(20), 70.0);
    EXPECT_GT(meanGreen(40000), 250.0);
}

// Standard deviation of green in the 100 x 100 block from (300, 200), computed as the square root
// of the mean square minus the squared mean.
double stddevGreen(const SimFrame& f) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = 200; y < 300; ++y) {
        for (int x = 300; x < 400; ++x) {
            const double v = f.at(x, y)[1];
            sum += v;
            sq += v * v;
            ++n;
        }
    }
    const double m = sum / n;
    return std::sqrt(sq / n - m * m);
}

TEST_F(ImagingTest, NoiseIsSeededAndGrowsWithGain) {
    flat(0.15, false, true);
    rec_.Exposure = 2000;
    const SimFrame a = take();
    const SimFrame b = take();
    EXPECT_NE(a.pixels, b.pixels);  // fresh noise every frame
    // After a reset the simulator needs its settings and a power check again. Its first frame then
    // repeats frame a, so the noise sequence restarts from its seed.
    sim::reset();
    flat(0.15, false, true);
    ASSERT_EQ(GB_CheckCameraPower(&rec_), 1);
    EXPECT_EQ(take().pixels, a.pixels);  // the same sequence again

    // Same signal, once through exposure and once through gain.
    rec_.Exposure = 8000;
    rec_.Gain = 0;
    const SimFrame low = take();
    rec_.Exposure = 2000;
    rec_.Gain = 2;
    const SimFrame high = take();
    EXPECT_NEAR(centreMean(low, 1), centreMean(high, 1), 3.0);
    EXPECT_GT(stddevGreen(high), stddevGreen(low) * 1.4);

    // Copies the current settings so that only the noise changes.
    sim::Settings quiet = sim::currentSettings();
    quiet.noise = false;
    configure(quiet);
    EXPECT_LT(stddevGreen(take()), 1.0);
}

TEST_F(ImagingTest, WhiteBalanceRemovesTheCastUntilTheTableIsReset) {
    flat(0.5, false);
    SimFrame before = take();
    // Bytes are blue, green, red, so channel 2 is red and channel 0 is blue.
    EXPECT_GT(centreMean(before, 2), centreMean(before, 1) + 8);  // warm: red above green
    EXPECT_LT(centreMean(before, 0), centreMean(before, 1) - 8);  // blue below
    // The balance is taken over the picture rectangle (600, 400)-(760, 620) and stays in effect
    // until GB_ResetTable.
    EXPECT_EQ(GB_WhiteBalance(nullptr, {600, 400, 760, 620}, &rec_), 1);
    SimFrame after = take();
    EXPECT_NEAR(centreMean(after, 2), centreMean(after, 1), 2.0);
    EXPECT_NEAR(centreMean(after, 0), centreMean(after, 1), 2.0);
    EXPECT_EQ(GB_ResetTable(&rec_), 1);
    EXPECT_NEAR(centreMean(take(), 2), centreMean(before, 2), 1.0);
}

TEST_F(ImagingTest, BlackBalanceRemovesTheBlackLevel) {
    flat(0.0, false);
    const double lifted = centreMean(take(), 1);
    EXPECT_GT(lifted, 15.0);
    rec_.Exposure = 80;
    // The black level is measured at a short exposure of 80 over the whole 1372 x 1024 frame. It
    // is then used at the default 1335.
    EXPECT_EQ(GB_BlackBalance({0, 0, 1372, 1024}, &rec_), 1);
    rec_.Exposure = 1335;
    EXPECT_LT(centreMean(take(), 1), lifted / 2);
    EXPECT_EQ(GB_ResetTable(&rec_), 1);
    EXPECT_NEAR(centreMean(take(), 1), lifted, 1.0);
}

TEST_F(ImagingTest, DarkCurrentRisesWithoutCooling) {
    flat(0.0, false);
    // A long exposure makes dark current visible; clearing both cooling fields raises the black
    // level by more than 10.
    rec_.Exposure = 16020 * 2;
    const double cooled = centreMean(take(), 1);
    rec_.CoolingA = rec_.CoolingB = 0;
    EXPECT_GT(centreMean(take(), 1), cooled + 10);
}

TEST_F(ImagingTest, MonochromeAndNegativeModes) {
    flat(0.4, false);
    const SimFrame colour = take();
    // 0x1800 is kept as in every other mode word; bit 0x40 gives monochrome and bit 0x20 a
    // negative.
    rec_.ModeWord = 0x1800 | 0x40;
    const SimFrame mono = take();
    EXPECT_EQ(mono.at(10, 10)[0], mono.at(10, 10)[1]);
    EXPECT_EQ(mono.at(10, 10)[1], mono.at(10, 10)[2]);
    rec_.ModeWord = 0x1800 | 0x20;
    const SimFrame negative = take();
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(negative.at(10, 10)[ch], 255 - colour.at(10, 10)[ch]);
    }
}

TEST_F(ImagingTest, GammaFromTheRecordShapesTheTone) {
    flat(0.2, false);
    rec_.Gamma = 1.0;
    const double linear = centreMean(take(), 1);
    rec_.Gamma = 0.45;
    // A gamma of 0.45 lifts the 0.2 flat level by more than half again compared with gamma 1.
    EXPECT_GT(centreMean(take(), 1), linear * 1.5);
}

// Mean absolute horizontal step of the green channel: falls as the picture blurs.
double sharpness(const SimFrame& f) {
    double sum = 0;
    long n = 0;
    // Every other row, each step between neighbouring columns.
    for (int y = 0; y < f.frame.height; y += 2) {
        for (int x = 1; x < f.frame.width; ++x) {
            sum += std::abs(f.at(x, y)[1] - f.at(x - 1, y)[1]);
            ++n;
        }
    }
    return sum / n;
}

TEST_F(ImagingTest, DefocusBlursAndFocusRestores) {
    sim::Settings s;
    s.noise = false;
    configure(s);
    const double sharp = sharpness(take());
    sim::setFocusPosition(4.0);
    const double soft = sharpness(take());
    sim::setFocusPosition(12.0);
    const double softer = sharpness(take());
    sim::setFocusPosition(0.0);
    EXPECT_LT(soft, sharp * 0.8);
    EXPECT_LT(softer, soft);
    // Without noise, frames are deterministic, so returning to focus 0 gives exactly the first
    // sharpness.
    EXPECT_DOUBLE_EQ(sharpness(take()), sharp);
}

TEST_F(ImagingTest, DefocusKeepsFlatLightFlat) {
    flat(0.6, false);
    for (const std::uint32_t mode : {1u, 2u}) {
        rec_.OperationMode = mode;
        sim::setFocusPosition(0.0);
        const SimFrame sharp = take();
        sim::setFocusPosition(9.5);  // fractional radius in both modes
        // Blurring uniform light must not change a single byte, even at a fractional radius.
        EXPECT_EQ(take().pixels, sharp.pixels) << "mode " << mode;
    }
}

TEST_F(ImagingTest, FocusWandersThroughSharpFocus) {
    sim::Settings s;
    s.focusWander = true;
    s.wanderAmplitude = 10.0;
    s.wanderPeriodSeconds = 4.0;
    configure(s);
    double lo = 1e9, hi = -1e9;
    // 40 steps of 100 ms on the test clock span the 4 s period once. The wander then passes within
    // 1 of both amplitude extremes.
    for (int i = 0; i < 40; ++i) {
        clock_.advance(std::chrono::milliseconds(100));
        lo = std::min(lo, sim::focusPositionNow());
        hi = std::max(hi, sim::focusPositionNow());
    }
    EXPECT_LT(lo, -9.0);
    EXPECT_GT(hi, 9.0);
}

TEST_F(ImagingTest, EnhancementAppliesToStillsAndEnhancedLiveOnly) {
    sim::Settings s;
    s.noise = false;
    configure(s);
    rec_.EdgeOn = 1;
    for (std::uint32_t& level : rec_.EdgeLevel) {
        level = 15;
    }
    rec_.OperationMode = 2;
    const RectL r{400, 300, 700, 500};
    // The second argument of take selects the capture: 0 plain live, 1 live with enhancement, 10 a
    // still.
    const double plainLive = sharpness(take(r, 0));
    EXPECT_GT(sharpness(take(r, 1)), plainLive * 1.3);   // live with enhancement
    EXPECT_GT(sharpness(take(r, 10)), plainLive * 1.3);  // still
    rec_.EdgeOn = 0;
    // With edge enhancement off, a still equals plain live exactly.
    EXPECT_DOUBLE_EQ(sharpness(take(r, 10)), plainLive);

    rec_.ContrastOn = 1;
    for (std::uint32_t& level : rec_.ContrastLevel) {
        level = 15;
    }
    rec_.AutoLevelOn = 1;
    for (std::uint32_t& level : rec_.AutoLevelLevel) {
        level = 15;
    }
    EXPECT_GT(sharpness(take(r, 10)), plainLive * 1.2);  // stretched tones, larger steps
}

TEST_F(ImagingTest, QuickAndFineShowTheSameSlideFineWithMoreDetail) {
    sim::Settings s;
    s.noise = false;
    configure(s);
    // The same 120 x 90 fine-pixel area (around cells in the middle of the slide).
    rec_.OperationMode = 2;
    // A quick pixel covers 3 x 3 fine pixels, so the quick rectangle 40 x 30 and the fine
    // rectangle times three, 120 x 90, view one area.
    const SimFrame quick = take({660, 500, 700, 530}, 10);
    rec_.OperationMode = 5;
    const SimFrame fine = take({1980, 1500, 2100, 1590}, 10);
    ASSERT_EQ(fine.frame.width, 3 * quick.frame.width);
    double diff = 0, detail = 0;
    int n = 0;
    for (int y = 0; y < quick.frame.height; ++y) {
        for (int x = 0; x < quick.frame.width; ++x) {
            double mean = 0;
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    mean += fine.at(3 * x + i, 3 * y + j)[1];
                }
            }
            mean /= 9;
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    detail += std::abs(fine.at(3 * x + i, 3 * y + j)[1] - mean);
                }
            }
            // Each quick pixel is compared with the mean of its 3 x 3 fine block; detail sums how
            // far fine pixels stray from that mean.
            diff += std::abs(mean - quick.at(x, y)[1]);
            ++n;
        }
    }
    EXPECT_LT(diff / n, 6.0);          // one slide at two scales
    EXPECT_GT(detail / (9 * n), 1.0);  // fine holds detail quick averages away
}

}  // namespace
}  // namespace lumo::test
