/*
 * Checks that SceneLevel reports the value of the brightest channel of a uniformly filled picture,
 * and no value for an empty Image. The Filled helper builds each test picture by copying one pixel
 * pattern into every pixel.
 */
#include "app/scene_level.h"

#include <gtest/gtest.h>

#include <cstring>

#include "imaging/image.h"

namespace lumo {
namespace {

Image Filled(int width, int height, PixelFormat format, std::initializer_list<std::uint8_t> px) {
    Image image = Image::create(width, height, format);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            // Pixel x starts px.size() bytes times x into the row: three bytes per pixel for
            // BGR24, one for Gray8. Each row is fetched separately through row(y).
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * px.size(), px.begin(), px.size());
        }
    }
    return image;
}

TEST(SceneLevelTest, TheBrightestChannelCountsSoAColouredSceneIsNotDark) {
    // A default-constructed Image has no pixels, so there is no level to report.
    EXPECT_EQ(SceneLevel(Image()), std::nullopt);
    EXPECT_EQ(SceneLevel(Filled(686, 512, PixelFormat::BGR24, {0, 0, 0})), 0);
    // A deep red slide: its green and blue are dark, its red is not.
    EXPECT_EQ(SceneLevel(Filled(686, 512, PixelFormat::BGR24, {10, 30, 200})), 200);
    EXPECT_EQ(SceneLevel(Filled(5, 3, PixelFormat::Gray8, {77})), 77);
    // A uniform grey of 40 must already count as brighter than kDarkSceneLimit.
    EXPECT_GT(*SceneLevel(Filled(8, 8, PixelFormat::BGR24, {40, 40, 40})), kDarkSceneLimit);
}

}  // namespace
}  // namespace lumo
