/*
 * Checks that the profile component reads its row from the document only on hint 0x20. It draws
 * the curves of that row on a BGR24 live frame with a one-pixel pen for the main display and a
 * two-pixel pen for the sub display. A row below the frame draws nothing, and a Gray8 picture is
 * refused with pending error 220/3.
 */
#include "process/profile_process.h"

#include <gtest/gtest.h>

#include "process_fakes.h"

namespace lumo {
namespace {

using namespace lumo::test;

TEST(ProfileProcessTest, DrawsThePositionedRowAndRefusesOtherPictures) {
    Wired<CKroProfileProcess> w;
    // Before any hint the row is 128, not the document's default of 256.
    EXPECT_EQ(w.component.ProfileRow(), 128);
    w.document.profilePosition = 300;
    // Hint 0x20 is the one that copies the document's profile position into the component.
    w.component.OnUpdateHint(0x20);
    EXPECT_EQ(w.component.ProfileRow(), 300);

    Image frame = filled(686, 512, 77);
    std::memset(frame.row(300), 255, 3 * 686);
    w.buffers.StoreBuffer(kLive, frame);
    // Row 300 holds all 255, so all three curves lie at y = 53 on this 512-high frame.
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(frame.row(53)[3 * 10], 255);  // blue, drawn last, on top at 255
    EXPECT_EQ(frame.row(52)[3 * 10], 77);   // main display: one pixel wide
    w.document.liveWindowLeft = 0;
    std::memset(frame.row(300), 255, 3 * 686);
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(frame.row(52)[3 * 10], 255);  // sub display: two pixels wide

    // Row 512 lies past the last row of a 512-high frame.
    w.document.profilePosition = 512;  // below the last row
    w.component.OnUpdateHint(0x20);
    const Image before = frame.clone();
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(std::memcmp(before.bits(), frame.bits(), frame.byteSize()), 0);

    // A Gray8 picture is refused: Execute returns 0 and sets the pending error.
    w.buffers.StoreBuffer(kLive, filled(8, 8, 1, PixelFormat::Gray8));
    EXPECT_EQ(w.component.Execute(kLive, kLive), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(220, 3));
}

}  // namespace
}  // namespace lumo
