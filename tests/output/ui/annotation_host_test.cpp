#include "output/ui/annotation_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <cstring>

#include "output/display_view.h"
#include "output/frame_mailbox.h"
#include "output/ui/display_pane.h"

namespace lumo {
namespace {

Image greyPicture(int w, int h, std::uint8_t level) {
    Image img = Image::create(w, h, PixelFormat::BGR24);
    std::memset(img.bits(), level, img.byteSize());
    return img;
}

// A still pane showing a picture, with the annotation mode on and a tool chosen here.
class AnnotationHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setRole(0);
        pane = std::make_unique<DisplayPane>(view, mailbox);
        pane->resize(686, 512);
        view.setPaneSize(686, 512);  // a hidden widget gets no resize event
        pane->showStill(greyPicture(1372, 1024, 90), true);
        AnnotationHost& host = pane->annotations();
        host.annotationMode = [] { return true; };
        host.chosenTool = [this] { return tool; };
        AnnToolDefaults defaults;
        parseShapeAttributes("4,0,0,ff,0,0", defaults.rectangle);  // red, 4 wide
        host.toolDefaults = [defaults] { return defaults; };
    }
    void mouse(QEvent::Type type, AnnPoint p, Qt::MouseButtons buttons) {
        const ViewPointF v =
            view.geometry().imageToPane({static_cast<double>(p.x), static_cast<double>(p.y)});
        const QPointF local(std::lround(v.x), std::lround(v.y));
        QMouseEvent event(type, local, pane->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pane.get(), &event);
    }
    void drag(AnnPoint from, AnnPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    int redPixels() {
        const QImage shot = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                n += shot.pixel(x, y) == qRgb(255, 0, 0);
            }
        }
        return n;
    }

    DisplayView view{false};
    FrameMailbox mailbox;
    std::unique_ptr<DisplayPane> pane;
    int tool = ann_tool::kRectangle;
};

TEST_F(AnnotationHostTest, DrawnShapesShowAtEveryZoomAndGoWithThePicture) {
    AnnotationHost& host = pane->annotations();
    EXPECT_EQ(redPixels(), 0);
    drag({200, 200}, {800, 600});
    ASSERT_TRUE(host.hasAnnotations());
    const int atFit = redPixels();
    EXPECT_GT(atFit, 500);
    view.zoomIn();
    view.zoomIn();
    EXPECT_GT(redPixels(), atFit);  // the same sides, wider on the screen

    pane->showStill(greyPicture(1372, 1024, 40), true);
    EXPECT_FALSE(host.hasAnnotations());
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(AnnotationHostTest, MenuFollowsTheSelection) {
    AnnotationHost& host = pane->annotations();
    drag({200, 200}, {800, 600});
    tool = ann_tool::kSelect;
    auto enabled = [&] {
        std::unique_ptr<QMenu> menu(host.makeMenu(nullptr));
        QStringList on;
        for (QAction* a : menu->actions()) {
            if (a->isEnabled() && !a->isSeparator()) {
                on << a->objectName();
            }
        }
        return on;
    };
    EXPECT_EQ(enabled(), QStringList{"annSelectAll"});
    mouse(QEvent::MouseButtonPress, {500, 200}, Qt::LeftButton);  // the top side
    mouse(QEvent::MouseButtonRelease, {500, 200}, Qt::NoButton);
    EXPECT_EQ(enabled(), (QStringList{"annCopy", "annCut", "annDelete", "annRotate", "annProperty",
                                      "annSelectAll"}));
    host.copy();
    host.paste();
    ASSERT_EQ(host.objects().objects().size(), 2u);
    // 1372 pixels wide: pasted 20 pixels right and down.
    EXPECT_EQ(host.objects().objects()[1]->props().q.x,
              host.objects().objects()[0]->props().q.x + 20);
    QTest::keyClick(pane.get(), Qt::Key_Delete);
    EXPECT_EQ(host.objects().objects().size(), 1u);
    EXPECT_FALSE(host.objects().commandState().paste);
}

}  // namespace
}  // namespace lumo
