// The View and Live full-screen commands on a running frame: what stops and starts around
// them, where live frames go, and the way back by key and by click.

#include <QTest>

#include "app/ui/frame_fixture.h"
#include "base/frame_sizes.h"
#include "flow/flow_control.h"
#include "output/full_screen_geometry.h"
#include "output/ui/full_screen_window.h"

namespace lumo {
namespace {

// Where the window puts a width x height picture on its screen.
QRect fullScreenPlacementFor(const CKroFullScreenOutput* window, int width, int height) {
    const QSize screen = window->PixelSize();
    const auto place = fullScreenPlacement(width, height, screen.width(), screen.height());
    return place ? QRect(place->left, place->top, place->width, place->height) : QRect();
}

class FullScreenOnFrameTest : public FrameFixture {
protected:
    // The steps of the live route, in order.
    std::vector<ComponentId> liveRoute(CMainFrame& frame) {
        std::vector<ComponentId> steps;
        for (int i = 0; i < 16; ++i) {
            const ComponentId id = frame.Flow().GetRouteStep(CKroFlowControl::kLiveRoute, i);
            if (id < 0) {
                break;
            }
            steps.push_back(id);
        }
        return steps;
    }
    QSize liveBufferSize(CMainFrame& frame) {
        const Image live = frame.Buffers().Fetch(frame.Flow().GetLiveBufferIndex());
        return {live.width(), live.height()};
    }
};

TEST_F(FullScreenOnFrameTest, PictureFullScreenStopsLiveAndTheLeaveKeyBringsItBack) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 2));
    CKroFullScreenOutput* window = frame.FullScreenWindow();
    ASSERT_NE(window, nullptr);

    // No picture yet: nothing happens.
    frame.Action(action::kStillFullScreen)->trigger();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(frame.IsLiveRunning());

    ASSERT_EQ(capture(frame, false), 1);
    ASSERT_TRUE(waitUntilIdle(frame));
    const Image picture = frame.Buffers().GetCurrentStill();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(frame.IsLiveRunning());

    frame.Action(action::kStillFullScreen)->trigger();
    ASSERT_TRUE(window->IsShown());
    EXPECT_FALSE(frame.IsLiveRunning());
    EXPECT_FALSE(frame.IsInterfaceEnabled());
    EXPECT_EQ(doc_->m_highResLive.load(), 0u);
    const QRect lead = window->LeadRect();
    EXPECT_EQ(lead, fullScreenPlacementFor(window, picture.width(), picture.height()));
    // The picture, not black, fills the middle of the screen.
    const QImage shown = window->grab().toImage();
    EXPECT_NE(shown.pixel(lead.center()), qRgb(0, 0, 0));

    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    ASSERT_TRUE(waitForLiveFrames(frame, 2));

    // Live switched off before: it stays off after the picture full screen.
    frame.toggleLive();
    ASSERT_FALSE(frame.IsLiveRunning());
    frame.Action(action::kStillFullScreen)->trigger();
    ASSERT_TRUE(window->IsShown());
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(frame.IsLiveRunning());
    EXPECT_TRUE(frame.IsInterfaceEnabled());
}

TEST_F(FullScreenOnFrameTest, LiveFullScreenTakesTheRouteAndTheTriggerUntilAClick) {
    writeProgramIni("ExternalTrigger=1\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 2));
    ASSERT_EQ(doc_->m_ExternalTrigger, 1u);
    const std::vector<ComponentId> paneRoute = liveRoute(frame);
    ASSERT_FALSE(paneRoute.empty());
    EXPECT_NE(paneRoute.back(), component_id::kFullScreen);
    EXPECT_EQ(liveBufferSize(frame), QSize(kLiveWidth, kLiveHeight));
    CKroFullScreenOutput* window = frame.FullScreenWindow();

    frame.Action(action::kLiveFullScreen)->trigger();
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(doc_->m_highResLive.load(), 1u);
    EXPECT_EQ(doc_->m_ExternalTrigger, 0u);  // suspended: no shot while the screen is taken
    EXPECT_EQ(liveRoute(frame).back(), component_id::kFullScreen);
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_EQ(liveBufferSize(frame), QSize(kQuickWidth, kQuickHeight));
    const auto fits = fullScreenPlacementFor(window, kQuickWidth, kQuickHeight);
    EXPECT_EQ(window->LeadRect(), fits);

    // Frames reach the full-screen window, not the pane.
    const std::uint64_t panePainted = frame.LivePane()->framesPainted();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FramesPainted() >= 3; }, 20000));
    QApplication::processEvents();
    EXPECT_EQ(frame.LivePane()->framesPainted(), panePainted);
    const QImage shown = window->grab().toImage();
    EXPECT_NE(shown.pixel(window->LeadRect().center()), qRgb(0, 0, 0));

    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(doc_->m_highResLive.load(), 0u);
    EXPECT_EQ(doc_->m_ExternalTrigger, 1u);
    EXPECT_EQ(liveRoute(frame), paneRoute);
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    ASSERT_TRUE(waitForLiveFrames(frame, 2));
    EXPECT_EQ(liveBufferSize(frame), QSize(kLiveWidth, kLiveHeight));
}

}  // namespace
}  // namespace lumo
