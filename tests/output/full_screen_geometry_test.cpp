/*
 * fullScreenPlacement scales a picture down to fit the screen while keeping its proportions, never
 * enlarges a smaller one, and centres the result. Sizes are truncated: 1372 x 1024 on 1280 x 1024
 * scales by 1280/1372 to a height of 955.3, kept as 955, with top (1024 - 955) / 2 = 34. Empty or
 * negative sizes give no placement.
 */
#include "output/full_screen_geometry.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

struct PlacementCase {
    int width, height, screenWidth, screenHeight;
    ScreenRect expected;  // left, top, width, height
};

TEST(FullScreenPlacement, ShrinksLargerPicturesAndCentresTheRest) {
    // For the strip, 3000 x 100 scales by 1280/3000 to a height of 42.7, kept as 42, and is
    // centred at (1024 - 42) / 2 = 491.
    const PlacementCase cases[] = {
        {1372, 1024, 1280, 1024, {0, 34, 1280, 955}},   // live at high resolution
        {4116, 3072, 1280, 1024, {0, 34, 1280, 955}},   // a Fine shot
        {1024, 1372, 1280, 1024, {258, 0, 764, 1024}},  // live turned by 90 degrees
        {800, 600, 1280, 1024, {240, 212, 800, 600}},   // smaller: kept, centred
        {1372, 1024, 1600, 1200, {114, 88, 1372, 1024}},
        {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},  // exactly the screen
        {4116, 3072, 1920, 1080, {236, 0, 1447, 1080}},
        {1372, 1024, 1920, 1080, {274, 28, 1372, 1024}},
        {3000, 100, 1280, 1024, {0, 491, 1280, 42}},  // wide strip: width limits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " on " << c.screenWidth
                                        << "x" << c.screenHeight);
        const auto rect = fullScreenPlacement(c.width, c.height, c.screenWidth, c.screenHeight);
        ASSERT_TRUE(rect.has_value());
        EXPECT_EQ(*rect, c.expected);
    }
}

TEST(FullScreenPlacement, RightAndBottomAsTheUserSeesThem) {
    // right and bottom are left + width and top + height: 0 + 1280 = 1280 and 34 + 955 = 989.
    const auto rect = fullScreenPlacement(1372, 1024, 1280, 1024);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->right(), 1280);
    EXPECT_EQ(rect->bottom(), 989);
}

TEST(FullScreenPlacement, RefusesEmptySizes) {
    EXPECT_FALSE(fullScreenPlacement(0, 1024, 1280, 1024));
    EXPECT_FALSE(fullScreenPlacement(1372, -1, 1280, 1024));
    EXPECT_FALSE(fullScreenPlacement(1372, 1024, 0, 1024));
}

}  // namespace
}  // namespace lumo
