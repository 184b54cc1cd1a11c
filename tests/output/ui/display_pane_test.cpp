#include "output/ui/display_pane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstring>
#include <thread>

#include "flow/buffer_control.h"
#include "output/display_output.h"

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
