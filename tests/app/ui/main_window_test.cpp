/*
 * Checks that the main window opens with its fixed pane sizes, shows its version in the about text
 * and closes, and that images convert to and from QImage, with row n of an image becoming line n
 * of the QImage in both directions.
 */
#include "app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "imaging/ui/qimage_convert.h"
#include "lumo_version.h"

namespace lumo {
namespace {

TEST(MainWindowTest, StartsWithFourPanesAndCloses) {
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.mainDisplayPane()->size(), QSize(686, 512));
    // The sub pane is exactly half the main pane in each dimension: 686 x 512 against 343 x 256.
    EXPECT_EQ(window.subDisplayPane()->size(), QSize(343, 256));
    EXPECT_TRUE(window.thumbnailPane()->isVisible());
    EXPECT_TRUE(window.controlPane()->isVisible());
    // The layout is fixed: the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.aboutText().contains(QLatin1String(kVersion)));
    EXPECT_TRUE(window.close());
}

TEST(QImageConvertTest, TopDownCopyOfBottomUpRows) {
    Image image = Image::create(3, 2, PixelFormat::BGR24);
    // In BGR24 each pixel's bytes run blue, green, red, so byte 0 is blue and byte 2 is red.
    image.row(0)[0] = 1;  // blue of the top-left pixel
    image.row(1)[2] = 9;  // red of the bottom-left pixel
    const QImage q = toQImage(image);
    ASSERT_EQ(q.size(), QSize(3, 2));
    EXPECT_EQ(qBlue(q.pixel(0, 0)), 1);
    EXPECT_EQ(qRed(q.pixel(0, 1)), 9);

    // The way back must restore the same bytes in the same rows.
    const Image back = fromQImage(q);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.row(0)[0], 1);
    EXPECT_EQ(back.row(1)[2], 9);

    Image gray = Image::create(2, 2, PixelFormat::Gray8);
    gray.row(1)[1] = 200;
    const QImage qg = toQImage(gray);
    EXPECT_EQ(qg.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(qg.pixel(1, 1)), 200);
    // A default-constructed image converts to a null QImage.
    EXPECT_TRUE(toQImage(Image()).isNull());
}

}  // namespace
}  // namespace lumo
