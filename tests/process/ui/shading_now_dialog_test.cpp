#include "process/ui/shading_now_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <chrono>
#include <thread>

namespace lumo {
namespace {

TEST(ShadingNowDialogTest, FramesAndClearedText) {
    CKroShadingNowDialog dialog;
    const char* expected[] = {"Calcuration -", "Calcuration \\", "Calcuration |", "Calcuration /"};
    for (int n = 0; n < 4; ++n) {
        dialog.ShowFrame(n);
        EXPECT_EQ(dialog.text().toStdString(), expected[n]);
    }
    dialog.ShowFrame(4);
    EXPECT_TRUE(dialog.text().isEmpty());
}

TEST(ShadingNowDialogTest, WorkRunsOffTheUiThreadAndTheWindowAnimatesMeanwhile) {
    CKroShadingNowDialog dialog;
    std::atomic<bool> onUiThread{true};
    const auto uiThread = std::this_thread::get_id();
    dialog.RunWhileAnimating([&] {
        onUiThread = std::this_thread::get_id() == uiThread;
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
    });
    EXPECT_FALSE(onUiThread.load());
    EXPECT_FALSE(dialog.isVisible());
    // The animation advanced past its first frame while the work ran.
    EXPECT_NE(dialog.text().toStdString(), "Calcuration -");
}

}  // namespace
}  // namespace lumo
