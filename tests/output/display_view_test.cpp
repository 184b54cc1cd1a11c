/*
 * DisplayView is exercised here in its live roles (2 and 3, with a 686 x 512 frame) and its still
 * role (0, with a 1372 x 1024 picture in a 686 x 512 pane) through RecordingHost. RecordingHost
 * logs each host callback as a string, so tests can assert the exact order of stores, cautions,
 * zoom-base changes and route rebuilds. Pointer input always goes press, move, release. Settings
 * reach the view only through applySettings, so switching a tool means copying the settings,
 * changing one field and applying them again.
 */
#include "output/display_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumo {
namespace {

// Each override logs a short tag into calls and keeps the last value passed; showStatus only keeps
// its text, so pixel readouts never show up in call-sequence checks.
struct RecordingHost : DisplayHost {
    std::vector<std::string> calls;
    ViewPoint shoot, focus;
    ViewRect ae, balance;
    bool balanceBlack = false;
    int row = -1;
    std::string status;

    void storeShootPoint(ViewPoint p) override {
        shoot = p;
        calls.push_back("shoot");
    }
    void storeFocusPosition(ViewPoint p) override {
        focus = p;
        calls.push_back("focus");
    }
    void storeAeRect(const ViewRect& r) override {
        ae = r;
        calls.push_back("ae");
    }
    void storeProfileRow(int r) override {
        row = r;
        calls.push_back("row");
    }
    void clearBalanceRect(bool black) override {
        calls.push_back(black ? "clear black" : "clear white");
    }
    void storeBalanceRect(bool black, const ViewRect& r) override {
        balanceBlack = black;
        balance = r;
        calls.push_back("balance");
    }
    void showCaution(const char* caption, const char* text) override {
        calls.push_back(std::string("caution ") + caption + ": " + text);
    }
    void setLiveAtBaseZoom(bool atBase) override { calls.push_back(atBase ? "base 1" : "base 0"); }
    void requestRouteRebuild() override { calls.push_back("rebuild"); }
    void showStatus(const std::string& text) override { status = text; }
};

// The shoot point (343, 256) is the middle of the 686 x 512 frame set in setUpDisplay, and the
// shoot area is half that frame on each side.
DisplaySettings liveSettings() {
    DisplaySettings s;
    s.shootPoint = {343, 256};
    s.shootWidth = 343;
    s.shootHeight = 256;
    s.focusVisible = true;
    s.focusPosition = {500, 300};
    s.aeVisible = true;
    s.aeRect = {229, 171, 457, 341};
    s.profileRow = 100;
    return s;
}

class LiveDisplayViewTest : public ::testing::Test {
protected:
    // Builds a fresh view on each call, so a test may call it again to switch displays; the host,
    // and whatever its calls already hold, is kept.
    void setUpDisplay(bool sub, int paneW, int paneH, int role) {
        view = std::make_unique<DisplayView>(sub);
        view->setHost(&host);
        view->setRole(role);
        view->setPaneSize(paneW, paneH);
        view->applySettings(liveSettings());
        view->setFrameSize(686, 512);
    }
    RecordingHost host;
    std::unique_ptr<DisplayView> view;
};

TEST_F(LiveDisplayViewTest, ZoomStepsTrackTheBaseAndRebuildRoutes) {
    // Main display: pane and frame are both 686 x 512, so the base zoom is 100 and one step out
    // gives 66.7.
    setUpDisplay(false, 686, 512, 2);
    view->zoomOut();
    EXPECT_DOUBLE_EQ(view->liveZoom(), 66.7);
    EXPECT_TRUE(view->liveZoomed());
    view->zoomIn();
    EXPECT_DOUBLE_EQ(view->liveZoom(), 100);
    EXPECT_FALSE(view->liveZoomed());
    // Leaving the base sends "base 0" and returning sends "base 1", and each change is followed by
    // a route rebuild.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"base 0", "rebuild", "base 1", "rebuild"}));

    // Above the base the visible part is centred on the focus mark.
    view->zoomIn();
    // One step above the base, half of the 686-pixel frame width is visible, which is twice the
    // base magnification.
    const ViewRectF src = view->geometry().visibleSource();
    EXPECT_DOUBLE_EQ(src.width, 343);
    EXPECT_DOUBLE_EQ(src.left + src.width / 2, 500);
    EXPECT_DOUBLE_EQ(src.top + src.height / 2, 300);
    std::vector<OverlayShape> shapes;
    view->liveOverlays(shapes);
    EXPECT_TRUE(shapes.empty());  // nothing drawn on a zoomed live picture
    // And no drag starts.
    host.calls.clear();
    // The press lands on the shoot point in the middle of the frame.
    view->press({343, 256}, PointerButton::Left);
    view->move({400, 300});
    view->release({400, 300}, PointerButton::Left);
    EXPECT_TRUE(host.calls.empty());

    // From above the base, fitToScreen goes straight back to it with a single base/rebuild pair.
    view->fitToScreen();
    EXPECT_FALSE(view->liveZoomed());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"base 1", "rebuild"}));
}

TEST_F(LiveDisplayViewTest, SubDisplayBaseIsHalfAndRotationChangesIt) {
    // Sub-display: a 343 x 256 pane shows the 686 x 512 frame at 50, which is its base, and 33.3
    // lies one step below it.
    setUpDisplay(true, 343, 256, 3);
    EXPECT_DOUBLE_EQ(view->geometry().zoom(), 50);
    view->zoomOut();
    EXPECT_DOUBLE_EQ(view->liveZoom(), 33.3);
    view->zoomIn();
    EXPECT_FALSE(view->liveZoomed());
    DisplaySettings s = liveSettings();
    s.dir90 = true;
    view->applySettings(s);
    // After the turn the base is no longer 50, so this step in lands above it, on 50.
    view->zoomIn();
    EXPECT_DOUBLE_EQ(view->liveZoom(), 50);  // base 40 when turned
    EXPECT_TRUE(view->liveZoomed());
}

TEST_F(LiveDisplayViewTest, DraggedFiguresAreStoredInCameraOrientation) {
    setUpDisplay(false, 686, 512, 2);
    DisplaySettings s = liveSettings();
    // rotateMode 2 mirrors both axes: camera (x, y) shows at (686 - x, 512 - y), so a view drag of
    // (+10, +5) is stored as (-10, -5).
    s.rotateMode = 2;
    view->applySettings(s);
    // Camera focus (500, 300) shows at (186, 212); drag it by (+10, +5).
    view->press({186, 212}, PointerButton::Left);
    view->move({196, 217});
    view->release({196, 217}, PointerButton::Left);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"focus"}));
    EXPECT_EQ(host.focus, (ViewPoint{490, 295}));

    host.calls.clear();
    // Tool 1 drags the profile row: the press at y 102 reaches row 100, and the row is stored as
    // the view y 150, not mirrored like the focus mark.
    s.measuringTool = 1;
    view->applySettings(s);
    view->press({10, 102}, PointerButton::Left);
    view->move({10, 150});
    view->release({10, 150}, PointerButton::Left);
    EXPECT_EQ(host.row, 150);
}

TEST_F(LiveDisplayViewTest, SubDisplayBandIsDoubledBeforeConversion) {
    // At the base zoom of 50, each pane pixel covers two frame pixels.
    setUpDisplay(true, 343, 256, 3);
    DisplaySettings s = liveSettings();
    s.measuringTool = 3;
    view->applySettings(s);
    view->press({10, 10}, PointerButton::Left);
    view->move({20, 20});
    std::vector<OverlayShape> shapes;
    view->liveOverlays(shapes);
    ASSERT_GE(shapes.size(), 3u);
    // The band (10, 10)-(20, 20) in the pane is drawn in frame pixels as (20, 20)-(40, 40).
    EXPECT_EQ(shapes[0],
              (OverlayShape{OverlayShape::Kind::Rect, OverlayColour::Black, 4, 20, 20, 40, 40}));
    view->release({20, 20}, PointerButton::Left);
    // Tool 3 is the white tool: the white rectangle is cleared before the new one is stored.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear white", "balance"}));
    EXPECT_EQ(host.balance, (ViewRect{20, 20, 40, 40}));
    EXPECT_FALSE(host.balanceBlack);
    // The chosen area stays drawn until the tool ends.
    view->liveOverlays(shapes);
    ASSERT_GE(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, OverlayShape::Kind::Rect);
    // Turning the tool off and on again drops the drawn area.
    s.measuringTool = 0;
    view->applySettings(s);
    s.measuringTool = 3;
    view->applySettings(s);
    view->liveOverlays(shapes);
    EXPECT_TRUE(std::none_of(shapes.begin(), shapes.end(), [](const OverlayShape& shape) {
        return shape.kind == OverlayShape::Kind::Rect;
    }));

    // A 1-pixel drag of the black tool on the main display: a 2 x 2 band.
    setUpDisplay(false, 686, 512, 2);
    // Tool 4 stores a black rectangle whose right and bottom are one past the release point, so
    // 100..101 inclusive is stored with right and bottom 102.
    s.measuringTool = 4;
    view->applySettings(s);
    view->press({100, 100}, PointerButton::Left);
    view->release({101, 101}, PointerButton::Left);
    EXPECT_TRUE(host.balanceBlack);
    EXPECT_EQ(host.balance, (ViewRect{100, 100, 102, 102}));
}

TEST_F(LiveDisplayViewTest, BalancePointTooLowShowsTheCaution) {
    setUpDisplay(false, 686, 512, 2);
    DisplaySettings s = liveSettings();
    // Tool 2 sets a balance point from a single click.
    s.measuringTool = 2;
    view->applySettings(s);
    host.calls.clear();
    // A point this close to the bottom of the 512-row frame is refused with a caution, and nothing
    // is stored.
    view->press({300, 508}, PointerButton::Left);
    view->release({300, 508}, PointerButton::Left);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0],
              "caution Lumo-1 Caution: White balance point is out of measurement area.\n"
              "Please set point again.");
    view->press({300, 100}, PointerButton::Left);
    view->release({300, 100}, PointerButton::Left);
    // An accepted point is stored as a 4 x 4 rectangle centred on it, so (300, 100) gives
    // 298..302.
    EXPECT_EQ(host.balance, (ViewRect{298, 98, 302, 102}));
    EXPECT_EQ(view->cursor(), DisplayCursor::Balance);
}

class StillDisplayViewTest : public ::testing::Test {
protected:
    // A 1372 x 1024 picture in a 686 x 512 pane fits at exactly 50 %, with each pane pixel
    // covering two picture pixels.
    void SetUp() override {
        view.setHost(&host);
        view.setRole(0);
        view.setPaneSize(686, 512);
        DisplaySettings s;
        s.imageState = 1;
        view.applySettings(s);
        Image img = Image::create(1372, 1024, PixelFormat::BGR24);
        // BGR24 keeps blue, green and red in that order, so byte 2 of pixel 20 is its red channel.
        img.row(10)[20 * 3 + 2] = 200;  // red at (20, 10)
        view.setStillImage(img);
        view.resetView();
    }
    void useZoomTool(int tool) {
        // Copies the current settings so that only the zoom tool changes.
        DisplaySettings s = view.settings();
        s.zoomTool = tool;
        view.applySettings(s);
    }
    RecordingHost host;
    DisplayView view{false};
};

TEST_F(StillDisplayViewTest, StepsFitAndZoomText) {
    // The zoom steps seen here run 33.3, 50, 66.7 and 100, and a step that lands on the fit zoom
    // leaves the view fitted rather than at a plain 50.
    EXPECT_DOUBLE_EQ(view.fitZoom(), 50);
    EXPECT_EQ(view.zoomText(), "50.0%");
    view.zoomIn();
    EXPECT_DOUBLE_EQ(view.geometry().zoom(), 66.7);
    view.zoomOut();  // 50 is the fit zoom: back to fit
    EXPECT_TRUE(view.geometry().isFitted());
    view.zoomOut();
    EXPECT_DOUBLE_EQ(view.geometry().zoom(), 33.3);
    DisplaySettings s = view.settings();
    // With imageState 0 no picture is shown, and the zoom text is empty.
    s.imageState = 0;
    view.applySettings(s);
    EXPECT_EQ(view.zoomText(), "");
}

TEST_F(StillDisplayViewTest, ZoomToolBandAndClicks) {
    // Tool 1 is the zoom tool: its band is reported while dragging and cleared on release.
    useZoomTool(1);
    EXPECT_EQ(view.cursor(), DisplayCursor::Zoom);
    // Small band: one step in at its centre.
    view.press({100, 100}, PointerButton::Left);
    view.move({110, 105});
    ASSERT_TRUE(view.zoomBand().has_value());
    EXPECT_EQ(*view.zoomBand(), (ViewRect{100, 100, 110, 105}));
    // This 10 x 5 band counts as small, so the release zooms one step, from 50 to 66.7.
    view.release({110, 105}, PointerButton::Left);
    EXPECT_FALSE(view.zoomBand().has_value());
    EXPECT_DOUBLE_EQ(view.geometry().zoom(), 66.7);
    // Right click: one step out (to fit here).
    view.press({300, 300}, PointerButton::Right);
    view.release({300, 300}, PointerButton::Right);
    EXPECT_TRUE(view.geometry().isFitted());
    // A wide band over a quarter of the width zooms by four, centred on the band.
    view.press({0, 0}, PointerButton::Left);
    view.release({171, 50}, PointerButton::Left);
    // The band is 171 pane pixels, which is 342 picture pixels at 50 %; filling the pane with the
    // 1372-pixel picture width scaled to that band needs zoom 50 x 1372 / 342, about 200.6.
    EXPECT_NEAR(view.geometry().zoom(), 50 * 1372 / 342.0, 1e-9);
}

TEST_F(StillDisplayViewTest, ANewPictureClearsTheReadoutOfTheOldOne) {
    // At fit, pane (10, 5) is picture pixel (20, 10), the red one; the readout shows four-digit
    // coordinates and three-digit channels.
    view.move({10, 5});
    ASSERT_EQ(host.status, "X:0020  Y:0010   R:200  G:000  B:000");
    const Image same = view.stillImage();
    view.setStillImage(same);  // the same picture shown again keeps it
    EXPECT_EQ(host.status, "X:0020  Y:0010   R:200  G:000  B:000");
    // A different picture, here turned and grey, clears the readout at once.
    view.setStillImage(Image::create(1024, 1372, PixelFormat::Gray8));
    EXPECT_EQ(host.status, "");
    view.resetView();
    view.move({343, 256});  // the middle of the new picture
    EXPECT_NE(host.status.find("R:000  G:000  B:000"), std::string::npos) << host.status;
}

TEST_F(StillDisplayViewTest, HandPansAndArrowReadsPixels) {
    // The readout works with the default tool, before the hand is chosen.
    view.move({10, 5});
    EXPECT_EQ(host.status, "X:0020  Y:0010   R:200  G:000  B:000");
    useZoomTool(2);
    // Two steps from the fit zoom of 50 reach 100 through 66.7, so pane and picture pixels match
    // and a 20-pixel drag moves the picture by 20.
    view.zoomIn();
    view.zoomIn();  // 100 %
    const double left = view.geometry().destination().left;
    view.press({300, 300}, PointerButton::Left);
    // The cursor is Grabbing only while the button is held, and it returns to Hand on release.
    EXPECT_EQ(view.cursor(), DisplayCursor::Grabbing);
    view.move({320, 300});
    view.release({320, 300}, PointerButton::Left);
    EXPECT_DOUBLE_EQ(view.geometry().destination().left, left + 20);
    EXPECT_EQ(view.cursor(), DisplayCursor::Hand);
}

// The wheel zooms about the pointer: the picture point under it stays there.
TEST_F(StillDisplayViewTest, WheelZoomsAboutThePointer) {
    const ViewPointF at{500, 120};
    const ViewPointF before = view.geometry().paneToImage(at);
    // Two wheel steps from 50 reach 100, and the picture point under the pointer stays within one
    // pixel.
    EXPECT_TRUE(view.wheelZoom(at, 2));
    EXPECT_DOUBLE_EQ(view.geometry().zoom(), 100);
    const ViewPointF after = view.geometry().paneToImage(at);
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
    EXPECT_TRUE(view.wheelZoom(at, -2));
    EXPECT_TRUE(view.geometry().isFitted());
    // A zero delta does nothing and returns false.
    EXPECT_FALSE(view.wheelZoom(at, 0));

    DisplayView live(false);
    // Role 2 is a live role.
    live.setRole(2);
    EXPECT_FALSE(live.wheelZoom(at, 1));  // live zoom keeps its own steps
}

TEST(DisplayViewRoleTest, RefusesUnknownRoles) {
    DisplayView v(false);
    // Roles 0 to 3 are accepted, and a refused role leaves the earlier one in place.
    EXPECT_TRUE(v.setRole(3));
    EXPECT_FALSE(v.setRole(4));
    EXPECT_FALSE(v.setRole(-1));
    EXPECT_EQ(v.role(), 3);
}

}  // namespace
}  // namespace lumo
