/*
 * Tests the frame histogram code. computeHistogram counts blue, green, red and luminance per
 * value, together with clipped-black and clipped-white pixel totals. histogramBars and
 * clipShareText turn those counts into bar heights and share texts. copyMarkingClipped marks
 * clipped pixels in a display copy. HistogramWorker counts a copy of an offered frame in the
 * background and posts the result to a HistogramMailbox, which take reads once drain has waited
 * for the count.
 */
#include "process/frame_histogram.h"
#include "process/histogram_worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace lumo {
namespace {

// A picture whose pixel (x, memory row i) is colour(x, i) = {b, g, r}.
Image picture(int width, int height, const std::function<std::array<int, 3>(int, int)>& colour) {
    Image image = Image::create(width, height, PixelFormat::BGR24);
    for (int i = 0; i < height; ++i) {
        for (int x = 0; x < width; ++x) {
            const auto c = colour(x, i);
            for (int k = 0; k < 3; ++k) {
                // The three components go in b, g, r order at byte 3 * x of memory row i.
                image.memRow(i)[x * 3 + k] =
                    static_cast<std::uint8_t>(c[static_cast<std::size_t>(k)]);
            }
        }
    }
    return image;
}

TEST(FrameHistogramTest, CountsAreExact) {
    struct Count {
        FrameHistogram::Channel channel;
        int value;
        std::uint32_t count;
    };
    struct Case {
        const char* what;
        Image image;
        std::vector<Count> counts;  // every other count of the channels named is 0
        std::uint64_t black, white;
    };
    // The expected luminance bin comes from histogramLuminance itself, so the test does not fix
    // its weighting.
    const int lum = histogramLuminance(30, 20, 10);
    // A Gray8 ramp of two rows with one pixel per value from 0 to 255, so each value occurs
    // exactly twice. That gives 2 clipped-black pixels (value 0) and 2 clipped-white pixels (value
    // 255).
    Image greyRamp = Image::create(256, 2, PixelFormat::Gray8);
    for (int i = 0; i < 2; ++i) {
        for (int x = 0; x < 256; ++x) {
            greyRamp.memRow(i)[x] = static_cast<std::uint8_t>(x);
        }
    }
    const Case cases[] = {
        {"all one value",
         picture(7, 5,
                 [](int, int) {
                     return std::array{10, 20, 30};
                 }),
         {{FrameHistogram::kBlue, 10, 35},
          {FrameHistogram::kGreen, 20, 35},
          {FrameHistogram::kRed, 30, 35},
          {FrameHistogram::kLuminance, lum, 35}},
         0,
         0},
        {"half clipped white, half black",
         picture(8, 3,
                 [](int x, int) {
                     // The 8 x 3 picture has 12 white and 12 black pixels, so both clip totals are
                     // 12.
                     return x < 4 ? std::array{255, 255, 255} : std::array{0, 0, 0};
                 }),
         {{FrameHistogram::kLuminance, 255, 12},
          {FrameHistogram::kLuminance, 0, 12},
          {FrameHistogram::kRed, 255, 12},
          {FrameHistogram::kRed, 0, 12}},
         12,
         12},
        {"one component clipped counts the pixel",
         picture(4, 1,
                 [](int x, int) {
                     // Pixel 0 has only blue at 255 and pixel 1 only green at 0. A single clipped
                     // component is therefore enough to count a pixel as clipped white or clipped
                     // black.
                     return std::array{x == 0 ? 255 : 9, x == 1 ? 0 : 9, 9};
                 }),
         {{FrameHistogram::kBlue, 255, 1},
          {FrameHistogram::kBlue, 9, 3},
          {FrameHistogram::kGreen, 0, 1},
          {FrameHistogram::kGreen, 9, 3}},
         1,
         1},
        {"grey ramp",
         greyRamp,
         {{FrameHistogram::kLuminance, 0, 2},
          {FrameHistogram::kLuminance, 128, 2},
          {FrameHistogram::kBlue, 255, 2}},
         2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameHistogram h;
        h.clippedWhite = 99;  // cleared by the count
        computeHistogram(c.image, h);
        // The pixel count is width times height, widened to 64 bits before multiplying.
        EXPECT_EQ(h.pixels, static_cast<std::uint64_t>(c.image.width()) * c.image.height());
        for (const Count& n : c.counts) {
            EXPECT_EQ(h.counts[n.channel][static_cast<std::size_t>(n.value)], n.count)
                << n.channel << " " << n.value;
        }
        // The bins of every channel must add up to the pixel count, so each pixel falls in exactly
        // one bin per channel.
        for (int ch = 0; ch < 4; ++ch) {
            std::uint64_t total = 0;
            for (std::uint32_t v : h.counts[static_cast<std::size_t>(ch)]) {
                total += v;
            }
            EXPECT_EQ(total, h.pixels) << "channel " << ch;
        }
        EXPECT_EQ(h.clippedBlack, c.black);
        EXPECT_EQ(h.clippedWhite, c.white);
    }
    // An empty Image leaves the histogram equal to a default one, and the white share of zero
    // pixels is 0.0.
    FrameHistogram none;
    computeHistogram(Image(), none);
    EXPECT_EQ(none, FrameHistogram{});
    EXPECT_EQ(none.whiteShare(), 0.0);
}

TEST(FrameHistogramTest, BarsAndShareTexts) {
    FrameHistogram h;
    h.counts[FrameHistogram::kRed][0] = 1000;
    h.counts[FrameHistogram::kRed][1] = 10;  // same bar as 0 when four values share one
    h.counts[FrameHistogram::kRed][255] = 9;
    // With 64 bars over 256 values each bar covers four values. Values 0 and 1 therefore add up to
    // 1010, and that tallest bar fills the full height of 101.
    EXPECT_EQ(histogramBars(h, FrameHistogram::kRed, false, 64, 101).front(), 101);
    // Value 255 alone holds 9 of 1010, and 9 * 101 / 1010 = 0.9 is shown as 1.
    EXPECT_EQ(histogramBars(h, FrameHistogram::kRed, false, 64, 101).back(), 1);
    // With log scaling and one bar per value, each bar is log1p(count) / log1p(largest) times the
    // height, so the largest count of 1000 fills it.
    const std::vector<int> log = histogramBars(h, FrameHistogram::kRed, true, 256, 1000);
    EXPECT_EQ(log[0], 1000);
    EXPECT_EQ(log[255], std::lround(std::log1p(9.0) / std::log1p(1000.0) * 1000));
    // An empty bin stays 0 under log scaling, since log1p(0) is 0.
    EXPECT_EQ(log[128], 0);
    // An all-empty histogram gives the requested number of bars, all 0.
    EXPECT_EQ(histogramBars(FrameHistogram{}, FrameHistogram::kBlue, true, 16, 50),
              std::vector<int>(16, 0));

    // Shares are fractions of 1, printed as percentages with two decimals. A nonzero share below
    // 0.01 % is printed as "< 0.01 %".
    const std::pair<double, const char*> shares[] = {
        {0.0, "0.00 %"}, {1e-7, "< 0.01 %"}, {0.125, "12.50 %"}, {1.0, "100.00 %"}};
    for (const auto& [share, text] : shares) {
        EXPECT_EQ(clipShareText(share), text);
    }
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// A pixel with a component at 255 becomes red in the shown copy, and one with a component at 0
// becomes blue. Any other pixel is copied as it is.
TEST(FrameHistogramTest, ClippedPixelsAreMarkedInTheShownCopyOnly) {
    const Image frame = picture(3, 1, [](int x, int) {
        return x == 0 ? std::array{9, 255, 9} : x == 1 ? std::array{0, 9, 9} : std::array{1, 2, 3};
    });
    Image shown = Image::create(3, 1, PixelFormat::BGR24);
    copyMarkingClipped(frame, shown);
    const std::uint8_t expected[] = {0, 0, 255, 255, 0, 0, 1, 2, 3};
    EXPECT_EQ(0, std::memcmp(shown.memRow(0), expected, sizeof expected));
    // The source frame still holds its clipped green 255.
    EXPECT_EQ(frame.memRow(0)[1], 255);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// The worker counts a copy: the frame may change at once after the offer; a frame offered while
// it counts is skipped unless the caller waits.
TEST(FrameHistogramTest, WorkerCountsACopyAndSkipsWhileBusy) {
    HistogramMailbox mailbox;
    FrameHistogram h;
    {
        HistogramWorker worker(mailbox);
        Image frame = picture(64, 64, [](int, int) { return std::array{7, 7, 7}; });
        // Passing true waits for the worker to take the frame instead of skipping it while the
        // worker is busy.
        ASSERT_TRUE(worker.offer(frame, true));
        std::memset(frame.bits(), 200, frame.byteSize());  // after the copy: not counted
        // drain returns once the pending count is done, so take finds the result in the mailbox.
        worker.drain();
        ASSERT_TRUE(mailbox.take(h));
        EXPECT_EQ(h.counts[FrameHistogram::kBlue][7], 64u * 64u);
        int taken = 0;
        // Fifty offers in a row without waiting: some may be skipped while the worker counts, but
        // at least one must be taken.
        for (int i = 0; i < 50; ++i) {
            taken += worker.offer(frame) ? 1 : 0;
        }
        EXPECT_GE(taken, 1);
        EXPECT_TRUE(worker.offer(frame, true));
        worker.drain();
        ASSERT_TRUE(mailbox.take(h));
        EXPECT_EQ(h.counts[FrameHistogram::kBlue][200], 64u * 64u);
        // An empty image is never taken.
        EXPECT_FALSE(worker.offer(Image()));
    }  // joined with nothing pending
    // The last result was already taken, so the mailbox is empty once the worker is gone.
    EXPECT_FALSE(mailbox.take(h));
}

}  // namespace
}  // namespace lumo
