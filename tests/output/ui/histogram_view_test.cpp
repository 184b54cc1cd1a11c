#include "output/ui/histogram_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cstring>

namespace lumo {
namespace {

// The view switches the displays, polls the newest histogram, shows the clipped shares and
// paints the bars; off, it polls nothing and shows only its switch.
TEST(HistogramViewTest, SwitchesPollsAndShowsClipping) {
    HistogramView view;
    view.resize(300, 120);
    std::vector<std::pair<bool, bool>> switches;
    view.switched = [&](bool on, bool marks) { switches.emplace_back(on, marks); };
    int polls = 0;
    // Grey: the luminance bars alone, without the colour curves over them.
    Image frame = Image::create(10, 10, PixelFormat::Gray8);
    std::memset(frame.bits(), 100, frame.byteSize());
    std::memset(frame.memRow(0), 255, 4);  // four pixels clipped
    view.take = [&](FrameHistogram& out) {
        ++polls;
        computeHistogram(frame, out);
        return true;
    };
    view.show();
    EXPECT_FALSE(view.plot()->isVisible());

    view.setOn(true);
    QTest::mouseClick(view.markBox(), Qt::LeftButton);
    EXPECT_EQ(switches.back(), std::make_pair(true, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls > 0; }, 5000));
    EXPECT_TRUE(view.plot()->isVisible());
    EXPECT_EQ(view.clipText()->text(), QStringLiteral("Clipped: 0 0.00 %   255 4.00 %"));

    // The luminance bar of 100 is the tallest; the right end is marked clipped.
    const QImage shot = view.plot()->grab().toImage();
    const int column = static_cast<int>(100.5 * shot.width() / 256);
    EXPECT_EQ(shot.pixelColor(column, shot.height() / 2), QColor(150, 150, 150));
    EXPECT_EQ(shot.pixelColor(column / 2, shot.height() / 2), QColor(24, 24, 24));
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, 1), QColor(255, 60, 60));

    view.setOn(false);
    EXPECT_EQ(switches.back(), std::make_pair(false, false));
    const int before = polls;
    QTest::qWait(3 * HistogramView::kPollMs);
    EXPECT_EQ(polls, before);
    EXPECT_FALSE(view.plot()->isVisible());
}

}  // namespace
}  // namespace lumo
