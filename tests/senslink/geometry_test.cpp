// Frame geometry: sizes per mode, the eight orientations, readout rectangles, and that the
// driver never writes outside the picture bytes of the block it described.

#include "sim_fixture.h"

namespace lumo::test {
namespace {

enum Corner { TL, TR, BL, BR };

struct OrientationCase {
    std::uint32_t code;
    const char* name;
    Corner topLeft, topRight, bottomLeft;  // which sensor corner shows there
};

// What a user expects: the picture turned clockwise, then mirrored left-right when flipped.
constexpr OrientationCase kOrientations[] = {
    {0x00, "0", TL, TR, BL},   {0x08, "0 flipped", TR, TL, BR},
    {0x10, "90", BL, TL, BR},  {0x18, "90 flipped", TL, BL, TR},
    {0x0C, "180", BR, BL, TR}, {0x04, "180 flipped", BL, BR, TL},
    {0x1C, "270", TR, BR, TL}, {0x14, "270 flipped", BR, TR, BL},
};

struct ModeCase {
    std::uint32_t operationMode;
    int width, height, scale;
};
constexpr ModeCase kModes[] = {{1, 686, 512, 6}, {2, 1372, 1024, 3}, {5, 4116, 3072, 1}};

sim::SensorPoint sensorCorner(Corner c, const ModeCase& m) {
    const int x = (c == TR || c == BR) ? m.width - 1 : 0;
    const int y = (c == BL || c == BR) ? m.height - 1 : 0;
    return {x * m.scale, y * m.scale};
}

sim::SensorPoint decoded(const SimFrame& f, int x, int y) {
    const std::uint8_t* p = f.at(x, y);
    return sim::decodeCoordinate(p[0], p[1], p[2]);
}

class GeometryTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::Settings s;
        s.scene = sim::Scene::Coordinates;
        configure(s);
    }
};

TEST_F(GeometryTest, EveryModeAndOrientationShowsTheExpectedSensorCorners) {
    for (const ModeCase& m : kModes) {
        for (const OrientationCase& o : kOrientations) {
            SCOPED_TRACE(testing::Message() << "mode " << m.operationMode << ", " << o.name);
            rec_.OperationMode = m.operationMode;
            rec_.ModeWord = 0x1800 | o.code;
            SimFrame f = take({}, m.operationMode == 1 ? 0 : 10);
            const bool turned = (o.code & 0x10) != 0;
            ASSERT_EQ(f.frame.width, turned ? m.height : m.width);
            ASSERT_EQ(f.frame.height, turned ? m.width : m.height);
            EXPECT_EQ(f.frame.bytesPerLine, ((24 * f.frame.width + 31) / 32) * 4);
            EXPECT_EQ(f.header.width, f.frame.width);
            EXPECT_EQ(f.header.height, f.frame.height);
            EXPECT_EQ(f.header.bitCount, 24);
            EXPECT_EQ(f.header.sizeImage,
                      static_cast<std::uint32_t>(f.frame.bytesPerLine * f.frame.height));
            const int r = f.frame.width - 1, b = f.frame.height - 1;
            const auto check = [&](sim::SensorPoint got, Corner want) {
                const sim::SensorPoint e = sensorCorner(want, m);
                EXPECT_EQ(got.x, e.x);
                EXPECT_EQ(got.y, e.y);
            };
            check(decoded(f, 0, 0), o.topLeft);
            check(decoded(f, r, 0), o.topRight);
            check(decoded(f, 0, b), o.bottomLeft);
        }
    }
}

TEST_F(GeometryTest, ReadoutRectangleCropsInSensorOrientation) {
    struct Case {
        std::uint32_t mode, code;
        RectL readout;
        int width, height;
        sim::SensorPoint topLeft;  // fine-frame sensor position of the crop's first pixel
    };
    const Case cases[] = {
        // Unturned: the rectangle is the picture rectangle.
        {5, 0x00, {12, 24, 120, 60}, 108, 36, {12, 24}},
        // Turned 90: picture rectangle (12, 24, 120, 60) arrives with x and y exchanged; the
        // picture pixel (X, Y) shows sensor (Y, 3071 - X).
        {5, 0x10, {24, 12, 60, 120}, 108, 36, {24, 3071 - 12}},
        // Quick, mirrored: picture (0, 0) shows the sensor's right edge.
        {2, 0x08, {0, 0, 8, 4}, 8, 4, {1371 * 3, 0}},
        // Sticking out: clipped to the frame.
        {2, 0x00, {1368, 1020, 5000, 5000}, 4, 4, {1368 * 3, 1020 * 3}},
    };
    for (const Case& c : cases) {
        rec_.OperationMode = c.mode;
        rec_.ModeWord = 0x1800 | c.code;
        SimFrame f = take(c.readout, 10);
        ASSERT_EQ(f.frame.width, c.width);
        ASSERT_EQ(f.frame.height, c.height);
        const sim::SensorPoint p = decoded(f, 0, 0);
        EXPECT_EQ(p.x, c.topLeft.x);
        EXPECT_EQ(p.y, c.topLeft.y);
    }
}

TEST_F(GeometryTest, InvalidRectanglesAndModesAreRefused) {
    SimFrame f = prepare();
    const RectL bad[] = {{10, 10, 5, 20}, {10, 10, 20, 10}, {5000, 0, 6000, 10}};
    for (const RectL& r : bad) {
        SenslinkFrame probe;
        EXPECT_LT(GB_GetMallocSize(&probe, r, &rec_), 0);
        EXPECT_EQ(probe.width, 0);
        EXPECT_LT(shoot(f, r), 0);
    }
    rec_.OperationMode = 3;
    SenslinkFrame probe;
    EXPECT_LT(GB_GetMallocSize(&probe, {}, &rec_), 0);
    EXPECT_LT(shoot(f), 0);
}

TEST_F(GeometryTest, PaddingAndBytesBeyondTheDescribedFrameStayUntouched) {
    // 686 and 1022 columns leave 2 padding bytes per row; 4 columns none.
    const RectL rects[] = {{}, {0, 0, 1022, 20}, {100, 100, 104, 110}};
    for (const RectL& r : rects) {
        rec_.OperationMode = r.right == 0 ? 1 : 2;
        SimFrame f = prepare(r, 10, 64);
        ASSERT_EQ(shoot(f, r), 1);
        const int used = 3 * f.frame.width;
        for (int row = 0; row < f.frame.height; ++row) {
            for (int i = used; i < f.frame.bytesPerLine; ++i) {
                ASSERT_EQ(f.pixels[static_cast<std::size_t>(row) * f.frame.bytesPerLine + i], 0xAB);
            }
        }
        for (std::size_t i = f.pixels.size() - 64; i < f.pixels.size(); ++i) {
            ASSERT_EQ(f.pixels[i], 0xAB);
        }
    }
}

TEST_F(GeometryTest, ABlockSmallerThanTheFrameIsNeverOverrun) {
    // The orientation changes between the size query and the shot (a setter on another thread).
    SimFrame f = prepare({}, 0, 64);
    rec_.ModeWord = 0x1800 | 0x10;
    EXPECT_EQ(shoot(f), 1);
    for (std::size_t i = f.pixels.size() - 64; i < f.pixels.size(); ++i) {
        ASSERT_EQ(f.pixels[i], 0xAB);
    }
    // A described frame without room for its rows is refused.
    f.frame.bytesPerLine = 3 * f.frame.width - 1;
    EXPECT_LT(shoot(f), 0);
}

}  // namespace
}  // namespace lumo::test
