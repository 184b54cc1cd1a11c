/*
 * Tests a full-screen output window that draws pictures from a buffer control. The fixture wires
 * the window to its buffers and to a leave handler that counts each leave and hides the window.
 * Each test then shows a still picture, or live frames, and grabs the painted window to check its
 * pixels. The tests cover pixel-for-pixel display at screen size, centring of smaller pictures,
 * fitting of larger ones on black, rejection of empty sizes, which keys and buttons leave, and
 * dropping of frames posted faster than the window paints.
 */
#include "output/ui/full_screen_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstring>
#include <thread>

#include "flow/buffer_control.h"

namespace lumo {
namespace {

// Black is expected everywhere outside the picture area.
const QRgb kBlackScreen = qRgb(0, 0, 0);
constexpr int kFrameW = 320;
constexpr int kFrameH = 240;

// One colour, with a one-pixel red frame so an edge off by one shows.
Image framedPicture(int w, int h, std::uint8_t grey) {
    Image img = Image::create(w, h, PixelFormat::BGR24);
    std::memset(img.bits(), grey, img.byteSize());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                // BGR24 stores blue, green, red, so p[2] = 255 makes the frame red, which the grab
                // reads back as qRgb(255, 0, 0).
                std::uint8_t* p = img.row(y) + 3 * x;
                p[0] = 0, p[1] = 0, p[2] = 255;
            }
        }
    }
    return img;
}

class FullScreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.SetBufferControl(&buffers_);
        // The handler hides the window itself, so the key tests can expect IsShown and isVisible
        // to turn false after a leave.
        window_.SetLeaveHandler([this] {
            ++leaves_;
            window_.HideWindow();
        });
    }
    void TearDown() override { window_.HideWindow(); }
    QImage shown() {
        // Runs pending repaints first; without this, the grab could show the window before the
        // newest picture was drawn.
        QApplication::processEvents();
        // Converting to RGB32 lets every pixel compare directly against qRgb values, whatever
        // format grab returns.
        return window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void showStill(const Image& picture) {
        buffers_.SetCurrentStill(picture);
        window_.ShowOn(nullptr);
        // SetLeadPosition answers 1 for a usable size; the test stops here otherwise. ShowBuffer
        // gets -1 because the still went in through SetCurrentStill rather than into a numbered
        // slot.
        ASSERT_EQ(window_.SetLeadPosition(picture.width(), picture.height()), 1);
        window_.ShowBuffer(-1);
    }

    CKroBufferControl buffers_;
    CKroFullScreenOutput window_;
    int leaves_ = 0;
};

TEST_F(FullScreenWindowTest, APictureOfTheScreensSizeIsShownPixelForPixel) {
    window_.ShowOn(nullptr);
    const QSize screen = window_.PixelSize();
    ASSERT_FALSE(screen.isEmpty());
    // Grey 90 inside a red one-pixel frame, exactly screen-sized.
    showStill(framedPicture(screen.width(), screen.height(), 90));
    EXPECT_EQ(window_.LeadRect(), QRect(QPoint(0, 0), screen));
    const QImage image = shown();
    ASSERT_EQ(image.size(), screen);
    // Red corners with grey just inside them prove no scaling and no offset of even one pixel.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(screen.width() - 1, screen.height() - 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(90, 90, 90));
    EXPECT_EQ(image.pixel(screen.width() - 2, screen.height() - 2), qRgb(90, 90, 90));
}

TEST_F(FullScreenWindowTest, SmallerPicturesKeepTheirSizeLargerOnesAreFittedOnBlack) {
    window_.ShowOn(nullptr);
    const QSize screen = window_.PixelSize();
    // Smaller: its own size, centred, black around it.
    showStill(framedPicture(200, 100, 90));
    // Centring uses integer halves: on a 1920x1080 screen the picture starts at ((1920 - 200) / 2,
    // (1080 - 100) / 2) = (860, 490).
    const QRect small((screen.width() - 200) / 2, (screen.height() - 100) / 2, 200, 100);
    EXPECT_EQ(window_.LeadRect(), small);
    QImage image = shown();
    EXPECT_EQ(image.pixel(small.topLeft()), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(small.center()), qRgb(90, 90, 90));
    // The pixels just left of and just below the picture must be black, so the picture is neither
    // stretched nor shifted.
    EXPECT_EQ(image.pixel(small.left() - 1, small.center().y()), kBlackScreen);
    EXPECT_EQ(image.pixel(small.center().x(), small.bottom() + 1), kBlackScreen);

    // Four times the screen's width and twice its height: the width limits, bands above and
    // below stay black.
    showStill(framedPicture(screen.width() * 4, screen.height() * 2, 200));
    const QRect lead = window_.LeadRect();
    // On 1920x1080 the picture is 7680x2160. Fitting the width scales by 1/4 to 1920x540; fitting
    // the height would need 3840 wide. So the width wins, and the height is half the screen.
    EXPECT_EQ(lead.width(), screen.width());
    EXPECT_EQ(lead.height(), screen.height() / 2);
    image = shown();
    EXPECT_EQ(image.pixel(lead.center()), qRgb(200, 200, 200));
    // Sampling two pixels outside the area stays clear of an edge row that scaling may blend.
    EXPECT_EQ(image.pixel(lead.center().x(), lead.top() - 2), kBlackScreen);
    EXPECT_EQ(image.pixel(lead.center().x(), lead.bottom() + 2), kBlackScreen);
}

TEST_F(FullScreenWindowTest, EmptySizesLeaveThePictureAreaWhereItWas) {
    window_.ShowOn(nullptr);
    ASSERT_EQ(window_.SetLeadPosition(200, 100), 1);
    const QRect before = window_.LeadRect();
    // A zero width or a negative height answers 0 and leaves the earlier area untouched.
    EXPECT_EQ(window_.SetLeadPosition(0, 100), 0);
    EXPECT_EQ(window_.SetLeadPosition(200, -5), 0);
    EXPECT_EQ(window_.LeadRect(), before);
}

TEST_F(FullScreenWindowTest, OnlyTheLeaveKeysAndTheLeftAndRightButtonsLeave) {
    struct Case {
        Qt::Key key;
        bool leaves;
    };
    const Case keys[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true},  {Qt::Key_Tab, true},
                         {Qt::Key_Escape, true}, {Qt::Key_Space, true},  {Qt::Key_End, true},
                         {Qt::Key_A, false},     {Qt::Key_Home, false},  {Qt::Key_F11, false},
                         {Qt::Key_Left, false},  {Qt::Key_Delete, false}};
    for (const Case& c : keys) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Each case shows the picture again, because a leaving key has hidden the window.
        showStill(framedPicture(64, 48, 90));
        leaves_ = 0;
        QTest::keyClick(&window_, c.key);
        EXPECT_EQ(leaves_, c.leaves ? 1 : 0);
        EXPECT_EQ(window_.IsShown(), !c.leaves);
        EXPECT_EQ(window_.isVisible(), !c.leaves);
    }
    const std::pair<Qt::MouseButton, bool> buttons[] = {
        {Qt::LeftButton, true}, {Qt::RightButton, true}, {Qt::MiddleButton, false}};
    for (const auto& [button, leavesWindow] : buttons) {
        showStill(framedPicture(64, 48, 90));
        leaves_ = 0;
        // With a 64x48 picture centred, (3, 3) lies on black, so a click off the picture counts
        // too.
        QTest::mouseClick(&window_, button, {}, QPoint(3, 3));  // outside the picture too
        EXPECT_EQ(leaves_, leavesWindow ? 1 : 0) << button;
    }
    // A key after leaving reaches nothing.
    window_.HideWindow();
    leaves_ = 0;
    QTest::keyClick(&window_, Qt::Key_Escape);
    EXPECT_EQ(leaves_, 0);
}

// Frames come from another thread much faster than the window paints: the newest is shown,
// the rest are dropped, nothing queues.
TEST_F(FullScreenWindowTest, LiveFramesFromAWorkerReachTheWindowNewestFirst) {
    window_.ShowOn(nullptr);
    ASSERT_EQ(window_.SetLeadPosition(kFrameW, kFrameH), 1);
    constexpr short kSlot = 0;
    // The worker fills slot 0 and posts it 200 times; only the last frame is grey 250, so a centre
    // of 250 proves the newest frame was painted.
    std::thread producer([this] {
        for (int i = 0; i < 200; ++i) {
            buffers_.StoreBuffer(kSlot, framedPicture(kFrameW, kFrameH, i == 199 ? 250 : 40));
            window_.ShowBuffer(kSlot);
        }
    });
    producer.join();
    // Waits up to ten seconds for at least one paint to land.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.FramesPainted() > 0; }, 10000));
    const QImage image = shown();
    EXPECT_EQ(image.pixel(window_.LeadRect().center()), qRgb(250, 250, 250));
    // Every ShowBuffer counts as posted, while fewer paints show that frames were merged rather
    // than queued.
    EXPECT_EQ(window_.FramesPosted(), 200u);
    EXPECT_LT(window_.FramesPainted(), 200u);
}

}  // namespace
}  // namespace lumo
