#include "output/ui/display_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "flow/buffer_control.h"
#include "output/display_output.h"
#include "output/ui/pane_scroll_bars.h"

namespace lumo {
namespace {

struct Host : DisplayHost {
    ViewPoint focus{-1, -1};
    ViewRect balance;
    int balances = 0;
    void storeShootPoint(ViewPoint) override {}
    void storeFocusPosition(ViewPoint p) override { focus = p; }
    void storeAeRect(const ViewRect&) override {}
    void storeProfileRow(int) override {}
    void clearBalanceRect(bool) override {}
    void storeBalanceRect(bool, const ViewRect& r) override {
        balance = r;
        ++balances;
    }
    void showCaution(const char*, const char*) override {}
    void setLiveAtBaseZoom(bool) override {}
    void requestRouteRebuild() override {}
    void showStatus(const std::string&) override {}
};

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(100, 100, 100);
const QRgb kRed = qRgb(255, 0, 0);

// A live frame of one grey with a red top row and a green bottom row (stored bottom-up).
Image testFrame(int w = 686, int h = 512) {
    Image img = Image::create(w, h, PixelFormat::BGR24);
    std::memset(img.bits(), 100, img.byteSize());
    for (int x = 0; x < w; ++x) {
        std::uint8_t* top = img.row(0) + 3 * x;
        top[0] = 0, top[1] = 0, top[2] = 255;
        std::uint8_t* bottom = img.row(h - 1) + 3 * x;
        bottom[0] = 0, bottom[1] = 255, bottom[2] = 0;
    }
    return img;
}

DisplaySettings overlaySettings() {
    DisplaySettings s;
    s.shootPoint = {343, 256};
    s.shootWidth = 320;  // arms of 40
    s.shootHeight = 240;
    s.aeVisible = true;
    s.aeRect = {200, 100, 300, 160};
    s.focusVisible = true;
    s.focusPosition = {500, 300};
    return s;
}

class LivePaneTest : public ::testing::Test {
protected:
    void make(bool sub, int w, int h) {
        view = std::make_unique<DisplayView>(sub);
        view->setHost(&host);
        view->setRole(sub ? 3 : 2);
        view->applySettings(overlaySettings());
        pane = std::make_unique<DisplayPane>(*view, mailbox);
        pane->resize(w, h);
    }
    QImage render() { return pane->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    Host host;
    FrameMailbox mailbox;
    std::unique_ptr<DisplayView> view;
    std::unique_ptr<DisplayPane> pane;
};

TEST_F(LivePaneTest, FrameIsShownUprightWithOverlaysAtTheirPixels) {
    make(false, 686, 512);
    mailbox.post(testFrame());
    const QImage shot = render();
    EXPECT_EQ(pane->framesPainted(), 1u);
    EXPECT_EQ(shot.pixel(5, 0), kRed);  // top row of the picture at the top
    EXPECT_EQ(shot.pixel(5, 511), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(5, 200), kGrey);
    // Shoot area (183, 136) - (503, 376): white corner arm along the top edge, its black
    // shadow two pixels lower; nothing beyond the arm.
    EXPECT_EQ(shot.pixel(215, 136), kWhite);
    EXPECT_EQ(shot.pixel(215, 138), kBlack);
    EXPECT_EQ(shot.pixel(260, 136), kGrey);
    EXPECT_EQ(shot.pixel(183, 150), kWhite);  // vertical arm
    // AE rectangle edge and focus bars (mark (460, 260) - (540, 340)).
    EXPECT_EQ(shot.pixel(250, 100), kWhite);
    EXPECT_EQ(shot.pixel(250, 102), kBlack);
    EXPECT_EQ(shot.pixel(495, 270), kWhite);  // top bar at x = centre - 5
    EXPECT_EQ(shot.pixel(500, 270), kGrey);   // nothing on the centre line
    EXPECT_EQ(shot.pixel(495, 300), kGrey);   // bars stop 30 pixels in
    // "Live" text in the top right corner: some white and black glyph pixels there.
    int white = 0;
    for (int y = 0; y < 55; ++y) {
        for (int x = 591; x < 686; ++x) {
            white += shot.pixel(x, y) == kWhite;
        }
    }
    EXPECT_GT(white, 20);
}

// After a restart (a new exposure time) the old frame stays on screen; once the new one is
// overdue the Live label greys and says it waits, until the new frame is painted.
TEST_F(LivePaneTest, LiveLabelWaitsForTheFirstFrameOfARestart) {
    make(false, 686, 512);
    mailbox.post(testFrame());
    render();
    auto labelPixels = [this](QRgb colour) {
        const QImage shot = render();
        int n = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 400; x < 686; ++x) {
                n += shot.pixel(x, y) == colour;
            }
        }
        return n;
    };
    const int white = labelPixels(kWhite);
    pane->liveRestarted();
    EXPECT_FALSE(pane->waitingForFrame());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->waitingForFrame(); },
                                DisplayPane::kWaitShownAfterMs * 3));
    EXPECT_EQ(labelPixels(kWhite), 0);
    EXPECT_GT(labelPixels(qRgb(192, 192, 192)), white);  // "Live" and the waiting line
    mailbox.post(testFrame());
    pane->liveFrameReady();
    EXPECT_EQ(labelPixels(kWhite), white);
    EXPECT_FALSE(pane->waitingForFrame());
    // A frame in time: no wait is shown at all.
    pane->liveRestarted();
    mailbox.post(testFrame());
    render();
    QTest::qWait(DisplayPane::kWaitShownAfterMs + 200);
    EXPECT_FALSE(pane->waitingForFrame());
    // A frame of the stopped run still in the mailbox is no frame of the new run: it is shown
    // with its own run, and the new run waits for one of its own.
    Image stale = testFrame();
    std::memset(stale.row(200), 7, 3 * 686);
    mailbox.post(stale);
    pane->liveStopped();
    pane->liveRestarted();
    EXPECT_EQ(render().pixel(5, 200), qRgb(7, 7, 7));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->waitingForFrame(); },
                                DisplayPane::kWaitShownAfterMs * 3));
}

TEST_F(LivePaneTest, SubPaneShowsEverythingAtHalfScale) {
    make(true, 343, 256);
    mailbox.post(testFrame());
    const QImage shot = render();
    EXPECT_EQ(shot.pixel(3, 0), kRed);
    EXPECT_EQ(shot.pixel(107, 68), kWhite);  // shoot arm at picture (215, 136)
    EXPECT_EQ(shot.pixel(107, 70), kBlack);  // shadow 4 picture pixels lower
}

TEST_F(LivePaneTest, OnlyTheNewestFrameIsPainted) {
    make(false, 686, 512);
    Image old = testFrame();
    mailbox.post(old);
    Image newest = testFrame();
    std::memset(newest.row(200), 7, 3 * 686);
    mailbox.post(newest);
    pane->liveFrameReady();
    const QImage shot = render();
    EXPECT_EQ(shot.pixel(5, 200), qRgb(7, 7, 7));
    EXPECT_EQ(pane->framesPainted(), 1u);
    render();  // no new frame: the last one stays
    EXPECT_EQ(pane->framesPainted(), 1u);
}

TEST_F(LivePaneTest, DraggingTheFocusMarkStoresItsCentre) {
    make(false, 686, 512);
    mailbox.post(testFrame());
    render();
    QTest::mousePress(pane.get(), Qt::LeftButton, {}, QPoint(500, 300));
    QMouseEvent move(QEvent::MouseMove, QPointF(520, 310), pane->mapToGlobal(QPointF(520, 310)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.get(), &move);
    QTest::mouseRelease(pane.get(), Qt::LeftButton, {}, QPoint(520, 310));
    EXPECT_EQ(host.focus, (ViewPoint{520, 310}));
}

TEST(StillPaneTest, StillPictureZoomTextAndInvertingBand) {
    Host host;
    FrameMailbox mailbox;
    DisplayView view(false);
    view.setHost(&host);
    view.setRole(0);
    DisplaySettings s;
    s.imageState = 1;
    s.zoomTool = 1;
    view.applySettings(s);
    DisplayPane pane(view, mailbox);
    pane.resize(686, 512);
    QSignalSpy reset(&pane, &DisplayPane::stillViewReset);
    pane.showStill(testFrame(1372, 1024), true);
    EXPECT_EQ(reset.count(), 1);
    QImage shot = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(5, 0), kRed);
    EXPECT_EQ(shot.pixel(300, 300), kGrey);
    // The zoom text "50.0%" ends at x 620 near the top: white glyph pixels left of 620 only.
    int left = 0, right = 0;
    for (int y = 0; y < 45; ++y) {
        for (int x = 450; x < 686; ++x) {
            if (shot.pixel(x, y) == kWhite) {
                (x < 621 ? left : right)++;
            }
        }
    }
    EXPECT_GT(left, 20);
    EXPECT_EQ(right, 0);

    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), pane.mapToGlobal(QPointF(200, 200)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pane, &move);
    shot = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(150, 100), qRgb(255 - 100, 255 - 100, 255 - 100));  // inverted grey
    EXPECT_EQ(shot.pixel(150, 150), kGrey);
}

// A blue dot at one picture pixel; a press on it is taken and kept in picture pixels.
struct DotOverlay : PaneOverlay {
    QPointF dot;
    QPointF pressed{-1, -1};
    void paintOverlay(QPainter& p, bool) override {
        p.fillRect(QRectF(dot.x() - 2, dot.y() - 2, 5, 5), Qt::blue);
    }
    bool pressOverlay(QPointF at) override {
        if (std::abs(at.x() - dot.x()) > 3 || std::abs(at.y() - dot.y()) > 3) {
            return false;
        }
        pressed = at;
        return true;
    }
    void moveOverlay(QPointF) override {}
    void releaseOverlay(QPointF) override {}
};

// Scroll bars appear while the zoomed picture is larger than the pane, take their room from
// it, move the view, follow the hand tool, and the overlays stay on their picture pixels.
TEST(StillPaneTest, ScrollBarsMoveTheZoomedPictureWithItsOverlays) {
    FrameMailbox mailbox;
    DisplayView view(false);
    view.setRole(0);
    DisplaySettings s;
    s.imageState = 1;
    view.applySettings(s);
    DisplayPane pane(view, mailbox);
    DotOverlay overlay;
    pane.addOverlay(&overlay);
    pane.resize(400, 300);
    pane.show();
    pane.showStill(testFrame(1372, 1024), true);
    QScrollBar* h = pane.scrollBars().horizontal();
    QScrollBar* v = pane.scrollBars().vertical();
    EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(v->isVisible());

    // The wheel zooms about the pointer, as before the bars: the picture point stays put.
    const QPointF at(120, 90);
    const ViewPointF before = view.geometry().paneToImage({at.x(), at.y()});
    QWheelEvent wheel(at, pane.mapToGlobal(at), QPoint(), QPoint(0, 3 * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&pane, &wheel);
    const ViewGeometry& g = view.geometry();
    ASSERT_GT(g.zoom(), 100 * 400.0 / 1372);
    const ViewPointF after = g.paneToImage({at.x(), at.y()});
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
    ASSERT_TRUE(h->isVisible());
    ASSERT_TRUE(v->isVisible());
    EXPECT_EQ(g.paneWidth(), 400 - v->width());
    EXPECT_EQ(g.paneHeight(), 300 - h->height());
    EXPECT_EQ(h->value(), static_cast<int>(std::lround(-g.destination().left)));

    // To the bottom right: the picture's last row and column meet the bars.
    h->setValue(h->maximum());
    v->setValue(v->maximum());
    EXPECT_NEAR(g.destination().right(), g.paneWidth(), 1.0);
    EXPECT_NEAR(g.destination().bottom(), g.paneHeight(), 1.0);
    // The overlay is drawn at its picture pixel and a press there reaches it as that pixel.
    const ViewRectF seen = g.visibleSource();
    ASSERT_GT(seen.left, 100);
    overlay.dot = QPointF(std::round(seen.left + seen.width / 3), std::round(seen.top + 40));
    QImage shot = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(10, g.paneHeight() - 1), qRgb(0, 255, 0));  // bottom picture row
    const ViewPointF dot = g.imageToPane({overlay.dot.x(), overlay.dot.y()});
    const QPoint dotPane(static_cast<int>(dot.x), static_cast<int>(dot.y));
    EXPECT_EQ(shot.pixel(dotPane), qRgb(0, 0, 255));
    QTest::mousePress(&pane, Qt::LeftButton, {}, dotPane);
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, dotPane);
    EXPECT_NEAR(overlay.pressed.x(), overlay.dot.x(), 2.0);
    EXPECT_NEAR(overlay.pressed.y(), overlay.dot.y(), 2.0);

    // The hand tool drags the picture; the bars follow.
    s.zoomTool = 2;
    view.applySettings(s);
    const int hBefore = h->value();
    const int vBefore = v->value();
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(200, 150));
    QMouseEvent drag(QEvent::MouseMove, QPointF(250, 190), pane.mapToGlobal(QPointF(250, 190)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&pane, &drag);
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(250, 190));
    EXPECT_EQ(h->value(), hBefore - 50);
    EXPECT_EQ(v->value(), vBefore - 40);

    // Fitting again takes the bars away and gives the pane its whole room back.
    view.fitToScreen();
    pane.refresh();
    EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(g.paneWidth(), 400);
    EXPECT_NEAR(g.zoom(), 100 * 400.0 / 1372, 0.01);  // the fit of the whole pane
}

TEST(StillPaneTest, KeyboardMenuOpensNearTheTopLeftCorner) {
    FrameMailbox mailbox;
    DisplayView view(false);
    DisplayPane pane(view, mailbox);
    pane.resize(100, 100);
    QSignalSpy spy(&pane, &DisplayPane::contextMenuRequested);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(50, 50),
                          pane.mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(&pane, &key);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toPoint(), pane.mapToGlobal(QPoint(5, 5)));
    view.setRole(2);  // no annotation menu on the live picture
    QApplication::sendEvent(&pane, &key);
    EXPECT_EQ(spy.count(), 1);
}

TEST(LivePaneThreadTest, WorkerFramesReachThePaneWhileTheUiPaints) {
    CKroBufferControl table;
    CKroDisplayOutput out(false, false);
    out.SetBufferControl(&table);
    DisplayPane pane(out.View(), out.Mailbox());
    pane.resize(686, 512);
    out.SetSurface(&pane);
    out.SetRole(kLiveOnMain);
    constexpr int kFrames = 120;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Image frame = testFrame();
        for (int i = 1; i <= kFrames; ++i) {
            std::memset(frame.row(300), i, 3 * 686);
            table.StoreBuffer(0, frame);
            ASSERT_EQ(out.Execute(0), 1);
        }
        done = true;
    });
    int paints = 0;
    while (!done.load()) {
        QCoreApplication::processEvents();
        pane.grab();
        ++paints;
    }
    worker.join();
    QCoreApplication::processEvents();
    const QImage shot = pane.grab().toImage();
    EXPECT_EQ(shot.pixel(5, 300), qRgb(kFrames, kFrames, kFrames));  // the newest frame
    EXPECT_GE(paints, 1);
    EXPECT_LE(pane.framesPainted(), static_cast<std::uint64_t>(kFrames));
}

TEST(ConvertToRgb32Test, ReusesItsTargetAndFlipsRows) {
    QImage out;
    ASSERT_TRUE(convertToRgb32(testFrame(8, 4), out));
    const uchar* bits = out.constBits();
    ASSERT_TRUE(convertToRgb32(testFrame(8, 4), out));
    EXPECT_EQ(out.constBits(), bits);
    EXPECT_EQ(out.pixel(0, 0), kRed);
    Image gray = Image::create(3, 2, PixelFormat::Gray8);
    gray.row(1)[2] = 9;
    ASSERT_TRUE(convertToRgb32(gray, out));
    EXPECT_EQ(out.pixel(2, 1), qRgb(9, 9, 9));
    EXPECT_FALSE(convertToRgb32(Image{}, out));
}

}  // namespace
}  // namespace lumo
