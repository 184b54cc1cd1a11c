/*
 * Tests how points and rectangles map between camera and display coordinates for each mode number,
 * and how an AE area is moved. Each mapping from display to camera must undo the matching mapping
 * from camera to display.
 */
#include "base/coordinate_mode.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(CoordinateModeTest, CameraToDisplayTable) {
    struct Case {
        int mode;
        ViewPoint display;  // of camera point (10, 20)
    };
    // Mode 1 maps (x, y) to (512 − y, x): (10, 20) becomes (492, 10) and (0, 0) becomes (512, 0).
    // Modes 8 and −1 behave like mode 0.
    const Case cases[] = {
        {0, {10, 20}},   {1, {492, 10}}, {2, {676, 492}}, {3, {20, 676}}, {4, {676, 20}},
        {5, {492, 676}}, {6, {10, 492}}, {7, {20, 10}},   {8, {10, 20}},  {-1, {10, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cameraToDisplay(c.mode, ViewPoint{10, 20}), c.display) << "mode " << c.mode;
        // Each mode's display -> camera column undoes its camera -> display column.
        EXPECT_EQ(displayToCamera(c.mode, c.display), (ViewPoint{10, 20})) << "mode " << c.mode;
    }
    EXPECT_EQ(cameraToDisplay(1, ViewPoint{0, 0}), (ViewPoint{512, 0}));
}

TEST(CoordinateModeTest, RectanglesComeOutNormalised) {
    const ViewRect r{10, 20, 110, 70};
    // Mode 2 maps (x, y) to (686 − x, 512 − y), so the corners become (676, 492) and (576, 442).
    // The result is reordered so that left < right and top < bottom.
    EXPECT_EQ(cameraToDisplay(2, r), (ViewRect{576, 442, 676, 492}));
    EXPECT_EQ(cameraToDisplay(1, r), (ViewRect{442, 10, 492, 110}));
    EXPECT_EQ(displayToCamera(1, cameraToDisplay(1, r)), r);
}

TEST(CoordinateModeTest, AeAreaMovesByCentreAndSwapsSizeWhenTurned) {
    const ViewRect cam{229, 171, 457, 341};  // 228 x 170 around (343, 256)
    EXPECT_EQ(aeAreaCameraToDisplay(0, false, cam), cam);
    // When the area is turned, its width and height swap, and its centre goes through the same
    // point mapping as any other point.
    const ViewRect turned = aeAreaCameraToDisplay(1, true, cam);
    EXPECT_EQ(turned.width(), 170);
    EXPECT_EQ(turned.height(), 228);
    EXPECT_EQ(turned.center(), cameraToDisplay(1, cam.center()));
    EXPECT_EQ(aeAreaDisplayToCamera(1, true, turned), cam);
}

}  // namespace
}  // namespace lumo
