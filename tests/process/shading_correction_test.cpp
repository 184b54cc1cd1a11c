/*
 * Checks the shading correction, which multiplies every BGR24 byte by a Q15 gain looked up by its
 * pixel's place in a frame. The gain table covers one quadrant, and the other three are mirrored
 * from it. A FramePlacement puts the picture inside the frame, and memory rows run from the
 * placement's last frame row upwards. CorrectShadingAndColour also sends each shaded byte through
 * an RgbTables table. A prebuilt SplitGains must give the same bytes as no split. The file also
 * checks which table a request picks and how TrimToCropRect cuts a shot down.
 */
#include "process/shading_correction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "process/shading_tables.h"
#include "process/split_gains.h"
#include "process/vector_kernels.h"

namespace lumo {
namespace {

// The gain is Q15, where 32768 means 1.0, and adding 16384 rounds to nearest. For example, 200 ×
// 32984 + 16384 = 6613184, which shifted right by 15 gives 201.
std::uint8_t expectedByte(int byte, std::int32_t gain) {
    const int v = (byte * gain + 16384) >> 15;
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

// The gain of frame pixel (p, q) worked out from its distance to the frame's centre, without
// the table layout.
std::int32_t referenceGain(const ShadingTables& tables, ShadingTableKind kind, int p, int q) {
    const int W = tables.builtWidth(kind);
    const int H = tables.builtHeight(kind);
    // The frame's centre falls between pixels H/2 − 1 and H/2, so both of them are at distance 1
    // and the edge rows are at H/2. For the 686 × 512 live frame, a corner gives 343² + 256² =
    // 183185.
    const std::int64_t dy = p < H / 2 ? H / 2 - p : p - (H / 2 - 1);
    const std::int64_t dx = q < W / 2 ? W / 2 - q : q - (W / 2 - 1);
    return ShadingTables::gainFor(dx * dx + dy * dy, tables.level(), ShadingTables::divisor(kind),
                                  tables.colourMode());
}

Image noisePicture(int width, int height, unsigned seed) {
    Image picture = Image::create(width, height, PixelFormat::BGR24);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < picture.byteSize(); ++i) {
        picture.bits()[i] = static_cast<std::uint8_t>(random());
    }
    return picture;
}

// Every byte of `after` is `before` scaled by the gain of its frame pixel, or untouched when
// its pixel lies outside the frame or the placement; padding bytes are untouched.
void expectCorrected(const Image& before, const Image& after, const ShadingTables& tables,
                     ShadingTableKind kind, const FramePlacement& at) {
    const int W = tables.builtWidth(kind);
    const int H = tables.builtHeight(kind);
    int changedRows = 0;
    for (int i = 0; i < before.height(); ++i) {
        // Memory row 0 holds the placement's last frame row, so the rows map to the frame
        // bottom-up.
        const int p = at.top + at.height - 1 - i;
        const bool rowInside = i < at.height && p >= 0 && p < H;
        changedRows += rowInside;
        for (int x = 0; x < before.stride(); ++x) {
            const int q = at.left + x / 3;
            const std::uint8_t was = before.memRow(i)[x];
            const std::uint8_t is = after.memRow(i)[x];
            // A byte is corrected only when it is pixel data rather than padding, and when its
            // column lies inside both the placement and the frame.
            const bool inside =
                rowInside && x < 3 * before.width() && x / 3 < at.width && q >= 0 && q < W;
            const std::uint8_t want =
                inside ? expectedByte(was, referenceGain(tables, kind, p, q)) : was;
            ASSERT_EQ(is, want) << "memory row " << i << " byte " << x;
        }
    }
    // This makes sure at least one row was actually compared against a gain, so the test cannot
    // pass by finding nothing in the frame.
    EXPECT_GT(changedRows, 0);
}

TEST(ShadingCorrectionTest, LiveFrameCornersBrightenAndTheCentreStays) {
    ShadingTables tables;
    ASSERT_TRUE(tables.rebuild(1, false, 0));
    Image frame = Image::create(686, 512, PixelFormat::BGR24);
    std::memset(frame.bits(), 200, frame.byteSize());
    const ShadingRequest live;  // live, not high resolution
    ASSERT_EQ(ChooseShadingTable(live), ShadingTableKind::Live);
    // The default live request, unrotated, places the picture over the whole 686 × 512 frame.
    const FramePlacement at = ShadingPlacement(live, false);
    ASSERT_TRUE(CorrectShading(frame, tables.data(ShadingTableKind::Live), 686, 512, at));

    // A corner pixel is multiplied by 2^22 / (128 - x) / 32768, about 1.0066.
    const std::uint8_t corner = expectedByte(200, 32984);
    EXPECT_EQ(corner, 201);
    for (const auto& [x, y] : {std::pair{0, 0}, {685, 0}, {0, 511}, {685, 511}}) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(frame.row(y)[3 * x + c], corner) << x << "," << y;
        }
    }
    // Both pixels are among the four next to the centre. At distance² 2 with level 1 the gain is
    // 32768, so 200 stays 200.
    EXPECT_EQ(frame.row(256)[3 * 343], 200);
    EXPECT_EQ(frame.row(255)[3 * 342], 200);
}

TEST(ShadingCorrectionTest, BrightBytesClampAndColourModeOneDarkens) {
    struct Case {
        int colourMode;
        std::uint8_t byte, corner;
    };
    // At level 100 the corner gain is 95771. Then 87 gives (8332077 + 16384) >> 15 = 254, while 88
    // reaches 257 and clamps to 255.
    const Case cases[] = {
        {0, 200, 255},                 // 200 * 95771 / 32768 = 584.5
        {0, 87, 254},                  // just below the limit
        {0, 88, 255},  {1, 200, 121},  // 200 * 19765 / 32768 = 120.6
        {1, 255, 154},
    };
    for (const Case& c : cases) {
        ShadingTables tables;
        ASSERT_TRUE(tables.rebuild(100, false, c.colourMode));
        Image frame = Image::create(686, 512, PixelFormat::BGR24);
        std::memset(frame.bits(), c.byte, frame.byteSize());
        ASSERT_TRUE(CorrectShading(frame, tables.data(ShadingTableKind::Live), 686, 512,
                                   ShadingPlacement(ShadingRequest{}, false)));
        EXPECT_EQ(frame.row(0)[0], c.corner) << int(c.byte);
        EXPECT_EQ(frame.row(511)[3 * 685 + 2], c.corner) << int(c.byte);
        // In colour mode 1 the centre gain is 32767, one below unity. Rounding still returns the
        // byte, since (255 × 32767 + 16384) >> 15 = 255.
        EXPECT_EQ(frame.row(256)[3 * 343 + 1], c.byte) << int(c.byte);
    }
}

// Every pixel of each shot takes the gain of its place in the frame, in the vector loop (where
// the processor has it) and the portable one alike.
void expectEveryPixelCorrected(bool vector) {
    struct Case {
        const char* name;
        ShadingRequest request;
        bool rotated;
        int colourMode;
        int width, height;  // of the picture, in display orientation
        int threads;
    };
    ShadingRequest live;
    ShadingRequest hiRes;
    hiRes.highResolutionLive = true;
    // Quick is neither live nor fine, so it uses the Standard 1372 × 1024 table.
    ShadingRequest quick;  // a 640 x 480 shot off the centre of the 1372 x 1024 frame
    quick.live = false;
    quick.shotLeft = 100;
    quick.shotTop = 30;
    quick.shotWidth = 640;
    quick.shotHeight = 480;
    ShadingRequest fine = quick;  // an 800 x 600 shot in the bottom right of the Fine frame
    fine.fineMode = true;
    // 3316 + 800 = 4116 and 2472 + 600 = 3072, so the shot ends exactly at the Full frame's right
    // and bottom edges.
    fine.shotLeft = 3316;
    fine.shotTop = 2472;
    fine.shotWidth = 800;
    fine.shotHeight = 600;
    ShadingRequest spanning = fine;  // across both centre lines
    // The shot spans columns 1800..2599 and rows 1300..1899, so it crosses the Full frame's centre
    // lines at 2058 and 1536.
    spanning.shotLeft = 1800;
    spanning.shotTop = 1300;

    const Case cases[] = {
        {"live", live, false, 0, 686, 512, 1},
        {"live rotated", live, true, 0, 512, 686, 1},
        {"high-resolution live", hiRes, false, 1, 1372, 1024, 1},
        {"quick", quick, false, 0, 640, 480, 1},
        {"quick rotated", quick, true, 1, 480, 640, 1},
        {"fine", fine, false, 0, 800, 600, 2},
        {"fine rotated", fine, true, 0, 600, 800, 2},
        {"fine across the centre", spanning, false, 0, 800, 600, 2},
        {"fine across the centre rotated", spanning, true, 1, 600, 800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (vector ? " (vector)" : " (portable)"));
        ShadingTables tables;
        // The tables are rebuilt per case, because the rotated flag exchanges the frame sides of
        // every table.
        ASSERT_TRUE(tables.rebuild(60, c.rotated, c.colourMode));
        const ShadingTableKind kind = ChooseShadingTable(c.request);
        const FramePlacement at = ShadingPlacement(c.request, c.rotated);
        // The placement size is in display orientation, so its width and height swap with the
        // rotated flag.
        EXPECT_EQ(at.width, c.width);
        EXPECT_EQ(at.height, c.height);
        const Image before = noisePicture(c.width, c.height, 7);
        Image after = before.clone();
        ASSERT_TRUE(CorrectShading(after, tables.data(kind), tables.builtWidth(kind),
                                   tables.builtHeight(kind), at, c.threads));
        expectCorrected(before, after, tables, kind, at);
    }
}

TEST(ShadingCorrectionTest, VectorLoopGivesEveryPixelTheGainOfItsPlace) {
    SetVectorKernelsAllowed(true);
    if (!UseAvx2Kernels()) {
        GTEST_SKIP() << "the AVX2 loop is not tested: this processor lacks AVX2";
    }
    expectEveryPixelCorrected(true);
}

TEST(ShadingCorrectionTest, PortableLoopGivesEveryPixelTheGainOfItsPlace) {
    SetVectorKernelsAllowed(false);
    expectEveryPixelCorrected(false);
    SetVectorKernelsAllowed(true);
}

// Random gain tables (gains that change fast, cross the 2^15 steps, and a few far outside any
// built table) and random colour tables: shading alone and shading with colour give the plain
// per-pixel formulas, in the vector loops and the portable ones, for frames whose half rows end
// inside and outside a vector block.
TEST(ShadingCorrectionTest, RandomGainsAndColourMatchThePlainFormulas) {
    std::mt19937 random(11);
    // One draw in eight is any 32-bit value, negative included. One in eight is below 2^22. The
    // rest fall within 30000..99999.
    auto randomGain = [&random]() -> std::int32_t {
        switch (random() % 8) {
            case 0:
                return static_cast<std::int32_t>(random());  // anything, negative included
            case 1:
                return static_cast<std::int32_t>(random() % (1u << 22));
            default:
                return static_cast<std::int32_t>(30000 + random() % 70000);
        }
    };
    struct Case {
        int frameWidth, frameHeight;
        FramePlacement at;
        int width, height;
    };
    const Case cases[] = {
        {686, 12, {0, 0, 686, 12}, 686, 12},  // the live frame's width
        {150, 10, {0, 0, 150, 10}, 150, 10},
        {40, 6, {0, 0, 40, 6}, 40, 6},         // half rows shorter than a block
        {300, 10, {0, 3, 300, 6}, 300, 6},     // rows without their mirror
        {300, 10, {7, 1, 260, 8}, 260, 8},     // placed off the frame's origin
        {300, 10, {20, 0, 300, 10}, 300, 10},  // partly outside: colour on its own
    };
    for (const bool vector : {true, false}) {
        SetVectorKernelsAllowed(vector);
        for (int round = 0; round < 3; ++round) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.frameWidth) + (vector ? " vector" : " portable"));
                // Only the top-left quadrant is stored: (frameWidth / 2) × (frameHeight / 2)
                // gains, with frames of even size.
                std::vector<std::int32_t> table(static_cast<std::size_t>(c.frameWidth / 2) *
                                                (c.frameHeight / 2));
                // Rows whose gains share their high part (1, 0 and 2 in turn): every row in
                // round 0, every other row later.
                const std::size_t rowLength = static_cast<std::size_t>(c.frameWidth / 2);
                // Gain >> 15 is the high part. 33000..62999 gives 1, 1000..30999 gives 0 and
                // 66000..95999 gives 2, one base per round.
                const std::int32_t base[3] = {33000, 1000, 66000};
                for (std::size_t k = 0; k < table.size(); ++k) {
                    // Even quadrant rows stay smooth in every round. From round 1 on, odd rows
                    // take the fast-changing random gains.
                    const bool smooth = round == 0 || (k / rowLength) % 2 == 0;
                    table[k] = smooth ? base[round] + static_cast<std::int32_t>(random() % 30000)
                                      : randomGain();
                }
                RgbTables colour;
                colour.setIndices(static_cast<int>(random() % 21), static_cast<int>(random() % 21),
                                  static_cast<int>(random() % 21));
                const Image before = noisePicture(c.width, c.height, random());
                Image shaded = before.clone();
                Image both = before.clone();
                ASSERT_TRUE(
                    CorrectShading(shaded, table.data(), c.frameWidth, c.frameHeight, c.at));
                ASSERT_TRUE(CorrectShadingAndColour(both, table.data(), c.frameWidth, c.frameHeight,
                                                    c.at, colour));
                // The table split beforehand gives the very same bytes.
                SplitGains split;
                // The split is built from the quadrant's dimensions, not the frame's.
                ASSERT_TRUE(split.build(table.data(), c.frameWidth / 2, c.frameHeight / 2));
                Image shadedSplit = before.clone();
                Image bothSplit = before.clone();
                ASSERT_TRUE(CorrectShading(shadedSplit, table.data(), c.frameWidth, c.frameHeight,
                                           c.at, 1 + round % 2, &split));
                ASSERT_TRUE(CorrectShadingAndColour(bothSplit, table.data(), c.frameWidth,
                                                    c.frameHeight, c.at, colour, 1, &split));
                // Passing the split, with one or two threads, must not change a single byte of
                // either result.
                EXPECT_EQ(std::memcmp(shadedSplit.bits(), shaded.bits(), shaded.byteSize()), 0);
                EXPECT_EQ(std::memcmp(bothSplit.bits(), both.bits(), both.byteSize()), 0);
                const int index[3] = {colour.blueIndex(), colour.greenIndex(), colour.redIndex()};
                for (int i = 0; i < c.height; ++i) {
                    const int p = c.at.top + c.at.height - 1 - i;
                    // The lower half of the frame reads the quadrant row mirrored across the
                    // centre, so frame row frameHeight − 1 − p shares row p's gains.
                    const int row = p < c.frameHeight / 2 ? p : c.frameHeight - 1 - p;
                    for (int x = 0; x < 3 * c.width; ++x) {
                        const int q = c.at.left + x / 3;
                        // No case places the picture left of the frame, so only the right edge of
                        // q is checked.
                        const bool inside = p >= 0 && p < c.frameHeight && q < c.frameWidth;
                        const int column = q < c.frameWidth / 2 ? q : c.frameWidth - 1 - q;
                        const std::uint8_t was = before.memRow(i)[x];
                        std::uint8_t want = was;
                        if (inside) {
                            // The gain is taken as unsigned 32-bit, so the product wraps modulo
                            // 2^32. That gives even negative or huge random gains one expected
                            // byte.
                            const auto gain = static_cast<std::uint32_t>(
                                table[static_cast<std::size_t>(row) * (c.frameWidth / 2) + column]);
                            const std::uint32_t value = (was * gain + 16384u) >> 15;
                            want = static_cast<std::uint8_t>(value > 255u ? 255u : value);
                        }
                        ASSERT_EQ(shaded.memRow(i)[x], want) << "row " << i << " byte " << x;
                        // The colour table is applied to the already shaded byte. Outside the
                        // frame this is the colour correction on its own.
                        ASSERT_EQ(both.memRow(i)[x], colour.table(index[x % 3])[want])
                            << "row " << i << " byte " << x;
                    }
                }
            }
        }
    }
    // Turns vector kernels back on for any later test.
    SetVectorKernelsAllowed(true);
}

TEST(ShadingCorrectionTest, WalkStaysInsidePictureAndFrame) {
    ShadingTables tables;
    ASSERT_TRUE(tables.rebuild(80, false, 0));
    const ShadingTableKind kind = ShadingTableKind::Standard;
    struct Case {
        const char* name;
        FramePlacement at;
        int width, height;
    };
    const Case cases[] = {
        {"past the right and bottom edges", {1300, 1000, 200, 100}, 200, 100},
        {"past the left and top edges", {-50, -40, 200, 100}, 200, 100},
        {"picture larger than the placement", {10, 10, 100, 50}, 130, 70},
        {"picture smaller than the placement", {10, 10, 300, 200}, 130, 70},
        {"placement larger than the frame", {-10, -10, 2000, 1500}, 1372, 1024},
        {"outside the frame", {5000, 5000, 10, 10}, 10, 10},
    };
    for (const bool vector : {true, false}) {
        SetVectorKernelsAllowed(vector);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vector ? " (vector)" : " (portable)"));
            const Image before = noisePicture(c.width, c.height, 3);
            Image after = before.clone();
            ASSERT_TRUE(CorrectShading(after, tables.data(kind), 1372, 1024, c.at));
            // A placement wholly outside the frame changes no row. expectCorrected would fail its
            // changed-row check there, so the bytes are compared directly.
            if (c.at.left >= 1372) {
                EXPECT_EQ(std::memcmp(before.bits(), after.bits(), before.byteSize()), 0);
            } else {
                expectCorrected(before, after, tables, kind, c.at);
            }
        }
    }
    SetVectorKernelsAllowed(true);

    // Pictures and frames the correction cannot take are left alone.
    Image gray = Image::create(686, 512, PixelFormat::Gray8);
    gray.bits()[0] = 100;
    const FramePlacement live = ShadingPlacement(ShadingRequest{}, false);
    // A Gray8 picture is refused and its first byte keeps 100.
    EXPECT_FALSE(CorrectShading(gray, tables.data(ShadingTableKind::Live), 686, 512, live));
    EXPECT_EQ(gray.bits()[0], 100);
    Image null;
    EXPECT_FALSE(CorrectShading(null, tables.data(ShadingTableKind::Live), 686, 512, live));
    Image frame = noisePicture(686, 512, 1);
    // A null table, and an odd frame width of 685, are refused as well.
    EXPECT_FALSE(CorrectShading(frame, nullptr, 686, 512, live));
    EXPECT_FALSE(CorrectShading(frame, tables.data(ShadingTableKind::Live), 685, 512, live));
}

TEST(ShadingCorrectionTest, TableFollowsLiveResolutionAndShotMode) {
    struct Case {
        bool live, highResolution, fine;
        ShadingTableKind kind;
    };
    // Live without high resolution picks Live whatever the fine flag says. High-resolution live
    // picks Standard. A shot picks Full in fine mode and Standard otherwise.
    const Case cases[] = {
        {true, false, true, ShadingTableKind::Live},
        {true, true, true, ShadingTableKind::Standard},
        {false, true, true, ShadingTableKind::Full},
        {false, false, false, ShadingTableKind::Standard},
    };
    for (const Case& c : cases) {
        ShadingRequest request;
        request.live = c.live;
        request.highResolutionLive = c.highResolution;
        request.fineMode = c.fine;
        EXPECT_EQ(ChooseShadingTable(request), c.kind);
    }
}

TEST(ShadingCorrectionTest, TrimUsesTheCropRectangleInsideThePicture) {
    // Each pixel's blue byte holds its column and green its row.
    auto pattern = [](int width, int height) {
        Image picture = Image::create(width, height, PixelFormat::BGR24);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.row(y)[3 * x] = static_cast<std::uint8_t>(x);
                picture.row(y)[3 * x + 1] = static_cast<std::uint8_t>(y);
            }
        }
        return picture;
    };
    // The 2250 x 1800 resolution is captured 2252 wide and loses a column on each side.
    Image shot = pattern(2252, 1800);
    // Right and bottom are exclusive, so columns 1 through 2250 give a width of 2250.
    ASSERT_TRUE(TrimToCropRect(shot, 1, 0, 2251, 1800, false));
    EXPECT_EQ(shot.width(), 2250);
    EXPECT_EQ(shot.height(), 1800);
    EXPECT_EQ(shot.row(0)[0], 1);
    // The last kept column is 2250, whose blue byte wraps to 2250 mod 256.
    EXPECT_EQ(shot.row(1799)[3 * 2249], static_cast<std::uint8_t>(2250));

    Image rotated = pattern(1800, 2252);
    // With dir90 the rectangle's axes are exchanged, so the 2252 rows lose one at each end while
    // the 1800 columns stay.
    ASSERT_TRUE(TrimToCropRect(rotated, 1, 0, 2251, 1800, true));
    EXPECT_EQ(rotated.width(), 1800);
    EXPECT_EQ(rotated.height(), 2250);
    // Green holds the row, so its 1 shows the first row was cut. Blue 0 shows no column was.
    EXPECT_EQ(rotated.row(0)[1], 1);
    EXPECT_EQ(rotated.row(0)[0], 0);

    // A rectangle that does not fit the picture leaves it as it is.
    struct Case {
        int left, top, right, bottom;
        bool dir90;
    };
    // Refused cases: an empty width, right before left, a negative left, and a right one past the
    // 640 columns.
    const Case refused[] = {
        {1, 0, 2251, 1800, true},  // the unrotated rectangle on a rotated picture
        {0, 0, 0, 10, false},     {5, 5, 4, 10, false},
        {-1, 0, 100, 100, false}, {0, 0, 641, 480, false},
    };
    for (const Case& c : refused) {
        Image picture = pattern(640, 480);
        EXPECT_FALSE(TrimToCropRect(picture, c.left, c.top, c.right, c.bottom, c.dir90));
        EXPECT_EQ(picture.width(), 640);
        EXPECT_EQ(picture.height(), 480);
    }
    Image whole = pattern(640, 480);
    const Image same = whole;
    // A rectangle covering the whole picture succeeds without copying, so the pixels are still
    // shared.
    EXPECT_TRUE(TrimToCropRect(whole, 0, 0, 640, 480, false));
    EXPECT_TRUE(whole.sharesPixelsWith(same));
}

}  // namespace
}  // namespace lumo
