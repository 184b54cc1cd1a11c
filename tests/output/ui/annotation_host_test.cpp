/*
 * Drives the annotation layer of a still DisplayPane with synthetic mouse and key events, then
 * checks the grabbed widget and the host's object list. The fixture shows a 1372x1024 grey picture
 * in a 686x512 pane, turns the annotation mode on, and sets a red rectangle as the default shape.
 * Each test picks its tool through a field that the host's chosenTool callback reads. Mouse
 * positions are given in picture pixels and mapped through the view's geometry, so the same drag
 * lands on the same picture spot at any zoom. Colours are matched exactly, so the grey picture
 * never counts as an annotation.
 */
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
    // Setting every byte to one level makes all three channels of each pixel equal, a grey with no
    // pure red, green or blue in it.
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
        // The picture is twice the pane size in each direction, so the view fits it at 50 %.
        pane->showStill(greyPicture(1372, 1024, 90), true);
        AnnotationHost& host = pane->annotations();
        host.annotationMode = [] { return true; };
        // The lambda reads tool at each call, so a test switches tools by assigning the field
        // before a drag.
        host.chosenTool = [this] { return tool; };
        AnnToolDefaults defaults;
        parseShapeAttributes("4,0,0,ff,0,0", defaults.rectangle);  // red, 4 wide
        // The defaults are copied into the lambda, so later edits to the local have no effect. A
        // test that wants other defaults installs a new callback, as the thin-shape test does.
        host.toolDefaults = [defaults] { return defaults; };
    }
    void mouse(QEvent::Type type, AnnPoint p, Qt::MouseButtons buttons) {
        const ViewPointF v =
            view.geometry().imageToPane({static_cast<double>(p.x), static_cast<double>(p.y)});
        // Rounding to the nearest pane pixel keeps each event on the requested picture pixel as
        // closely as the zoom allows. At 50 % each pane pixel covers two picture pixels.
        const QPointF local(std::lround(v.x), std::lround(v.y));
        // A move changes no button but reports the left button held, which is what makes it a drag
        // rather than a hover.
        QMouseEvent event(type, local, pane->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pane.get(), &event);
    }
    void drag(AnnPoint from, AnnPoint to) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        // The release comes at the end point with no button held, which ends the shape there.
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    int redPixels() {
        // Converting to RGB32 lets pixel() be compared with qRgb values whatever format the grab
        // produced.
        const QImage shot = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // A bool adds as 0 or 1, so each exact red pixel counts once.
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
    // The drag spans 600x400 picture pixels, shown as about 300x200 pane pixels at fit.
    drag({200, 200}, {800, 600});
    ASSERT_TRUE(host.hasAnnotations());
    const int atFit = redPixels();
    // The outline is about 1000 pane pixels long at fit, so more than 500 red pixels means it was
    // drawn all round.
    EXPECT_GT(atFit, 500);
    view.zoomIn();
    view.zoomIn();
    EXPECT_GT(redPixels(), atFit);  // the same sides, wider on the screen

    pane->showStill(greyPicture(1372, 1024, 40), true);
    // Showing a new picture drops every shape, and none of them is drawn on the new picture.
    EXPECT_FALSE(host.hasAnnotations());
    EXPECT_EQ(redPixels(), 0);
}

// A Fine picture at fit zoom is shown at a sixth of its size: one-pixel sides must still show
// whole, not only where the reduction happens to sample them.
TEST_F(AnnotationHostTest, ThinShapesStayWholeWhenThePictureIsReduced) {
    AnnotationHost& host = pane->annotations();
    // 4116 is six times 686, so at fit each pane pixel stands for six picture pixels, and a
    // one-pixel side is far thinner than a pane pixel.
    pane->showStill(greyPicture(4116, 3072, 90), true);
    AnnToolDefaults defaults;
    parseShapeAttributes("1,0,0,ff,0,0", defaults.rectangle);  // red
    parseShapeAttributes("1,0,0,ff00,0,0", defaults.ellipse);  // green
    parseLineAttributes("1,0,0,ff0000", defaults.line);        // blue
    // A new callback is needed because the fixture's callback holds its own copy of the defaults.
    host.toolDefaults = [defaults] { return defaults; };
    tool = ann_tool::kRectangle;
    drag({300, 300}, {1900, 1400});
    tool = ann_tool::kEllipse;
    drag({2200, 300}, {3800, 1400});
    tool = ann_tool::kLine;
    drag({300, 1800}, {3800, 2800});
    // Three drags with three tools must give exactly three objects.
    ASSERT_EQ(host.objects().objects().size(), 3u);

    const QImage shot = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto at = [&](int x, int y) {
        // Adding 0.5 maps the centre of the picture pixel, and truncation picks the pane pixel
        // that contains it.
        const ViewPointF v = view.geometry().imageToPane({x + 0.5, y + 0.5});
        return QPoint(static_cast<int>(v.x), static_cast<int>(v.y));
    };
    // Whether a colour shows within a pixel of a screen point.
    auto near = [&](QPoint p, QRgb colour) {
        // A one-pixel margin allows for where a reduced side lands after rounding.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (shot.valid(p.x() + dx, p.y() + dy) &&
                    shot.pixel(p.x() + dx, p.y() + dy) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb blue = qRgb(0, 0, 255);
    // The rectangle's four sides, every screen pixel along them.
    const QPoint tl = at(300, 300);
    const QPoint br = at(1900, 1400);
    int gaps = 0;
    // Starting and stopping two pixels in from the corners checks only the straight run of each
    // side.
    for (int x = tl.x() + 2; x <= br.x() - 2; ++x) {
        // Each missing side pixel adds one gap, counted separately for the top and bottom sides.
        gaps += !near({x, tl.y()}, red) + !near({x, br.y()}, red);
    }
    for (int y = tl.y() + 2; y <= br.y() - 2; ++y) {
        gaps += !near({tl.x(), y}, red) + !near({br.x(), y}, red);
    }
    EXPECT_EQ(gaps, 0) << "rectangle";
    // The ellipse and the line: a colour in every column they span, not dashes.
    auto columnGaps = [&](QRgb colour, int from, int to, int top, int bottom) {
        int n = 0;
        for (int x = from; x <= to; ++x) {
            bool found = false;
            for (int y = top; y <= bottom && !found; ++y) {
                found = shot.pixel(x, y) == colour;
            }
            n += !found;
        }
        return n;
    };
    const QPoint e0 = at(2200, 300);
    const QPoint e1 = at(3800, 1400);
    // Splitting at the middle row checks the upper and lower arcs separately, so one arc cannot
    // cover a gap in the other.
    const int middle = (e0.y() + e1.y()) / 2;
    EXPECT_EQ(columnGaps(green, e0.x() + 2, e1.x() - 2, e0.y() - 1, middle), 0) << "upper arc";
    EXPECT_EQ(columnGaps(green, e0.x() + 2, e1.x() - 2, middle, e1.y() + 1), 0) << "lower arc";
    const QPoint l0 = at(300, 1800);
    const QPoint l1 = at(3800, 2800);
    // One column is left out at each end of the line, where its end pixels may round away.
    EXPECT_EQ(columnGaps(blue, l0.x() + 1, l1.x() - 1, l0.y() - 1, l1.y() + 1), 0) << "line";
}

TEST_F(AnnotationHostTest, MenuFollowsTheSelection) {
    AnnotationHost& host = pane->annotations();
    drag({200, 200}, {800, 600});
    tool = ann_tool::kSelect;
    auto enabled = [&] {
        // makeMenu builds a fresh menu with no parent, and the unique_ptr deletes it after its
        // enabled entries are read by object name.
        std::unique_ptr<QMenu> menu(host.makeMenu(nullptr));
        QStringList on;
        for (QAction* a : menu->actions()) {
            if (a->isEnabled() && !a->isSeparator()) {
                on << a->objectName();
            }
        }
        return on;
    };
    // Even with a shape drawn, only select-all is enabled until something is selected.
    EXPECT_EQ(enabled(), QStringList{"annSelectAll"});
    // (500, 200) lies on the rectangle's top side, between x 200 and 800, so the press selects the
    // shape.
    mouse(QEvent::MouseButtonPress, {500, 200}, Qt::LeftButton);  // the top side
    mouse(QEvent::MouseButtonRelease, {500, 200}, Qt::NoButton);
    EXPECT_EQ(enabled(), (QStringList{"annCopy", "annCut", "annDelete", "annRotate", "annProperty",
                                      "annSelectAll"}));
    host.copy();
    host.paste();
    // Copy followed by paste of the selected rectangle must leave two objects.
    ASSERT_EQ(host.objects().objects().size(), 2u);
    // 1372 pixels wide: pasted 20 pixels right and down.
    EXPECT_EQ(host.objects().objects()[1]->props().q.x,
              host.objects().objects()[0]->props().q.x + 20);
    // The Delete key goes to the pane itself, and it removes one of the two shapes.
    QTest::keyClick(pane.get(), Qt::Key_Delete);
    EXPECT_EQ(host.objects().objects().size(), 1u);
    // After the delete, commandState reports paste as unavailable.
    EXPECT_FALSE(host.objects().commandState().paste);
}

}  // namespace
}  // namespace lumo
