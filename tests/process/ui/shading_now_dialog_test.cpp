/*
 * Checks the "Calcuration" progress dialog. ShowFrame(0..3) shows the text followed by one of four
 * spinner characters, and any other frame clears it. StartAnimation shows the dialog and advances
 * the frames while the event loop runs. StopAnimation hides it.
 */
#include "process/ui/shading_now_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

namespace lumo {
namespace {

TEST(ShadingNowDialogTest, FramesAndClearedText) {
    CKroShadingNowDialog dialog;
    const char* expected[] = {"Calcuration -", "Calcuration \\", "Calcuration |", "Calcuration /"};
    for (int n = 0; n < 4; ++n) {
        dialog.ShowFrame(n);
        EXPECT_EQ(dialog.text().toStdString(), expected[n]);
    }
    // Frame 4 is past the four spinner frames, so the text is cleared.
    dialog.ShowFrame(4);
    EXPECT_TRUE(dialog.text().isEmpty());
}

TEST(ShadingNowDialogTest, AnimatesWhileShownAndHidesWhenStopped) {
    CKroShadingNowDialog dialog;
    dialog.StartAnimation();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.text().toStdString(), "Calcuration -");
    // qWaitFor processes events until the text moves past the first frame, and fails if it times
    // out first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.text().toStdString() != "Calcuration -"; }));
    dialog.StopAnimation();
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace lumo
