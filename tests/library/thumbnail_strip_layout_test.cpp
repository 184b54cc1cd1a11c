/*
 * Checks the strip's geometry for pages of 5 and 7 previews. Every preview and top label lies
 * between the inner edges of buttons 1 and 3, and bottom labels stay within the strip's height.
 * Previews run leftward from the newest without neighbouring top labels overlapping, and page - 1
 * separators never fall across a preview.
 */
#include "library/thumbnail_strip_layout.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

// Rectangles are half-open, so two that only share an edge do not overlap.
bool overlaps(const StripRect& a, const StripRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(ThumbnailStripLayoutTest, EveryPreviewInsideTheStripBetweenTheButtons) {
    for (const int page : {5, 7}) {
        const ThumbnailStripLayout layout = ThumbnailStripLayout::forPage(page);
        EXPECT_EQ(layout.width, page == 7 ? 935 : 686);
        const StripRect right = layout.button(3);
        EXPECT_EQ(right.x, page == 7 ? 889 : 640);
        EXPECT_EQ(layout.button(2).right(), layout.width);
        for (int i = 0; i < page; ++i) {
            const StripRect p = layout.preview(i);
            EXPECT_EQ(p.width, 92);
            EXPECT_EQ(p.height, 74);
            EXPECT_GE(p.x, layout.button(1).right()) << page << " " << i;
            EXPECT_LE(p.right(), right.x) << page << " " << i;
            EXPECT_GE(layout.topLabel(i).x, layout.button(1).right());
            EXPECT_LE(layout.topLabel(i).right(), right.x);
            EXPECT_LE(layout.bottomLabel(i).bottom(), ThumbnailStripLayout::kHeight);
            if (i > 0) {
                EXPECT_LT(p.x, layout.preview(i - 1).x);  // older ones to the left
                EXPECT_FALSE(overlaps(layout.topLabel(i), layout.topLabel(i - 1)));
            }
            for (const int x : layout.separators()) {
                EXPECT_FALSE(x >= p.x && x < p.right()) << "separator over preview " << i;
            }
        }
        EXPECT_EQ(layout.separators().size(), static_cast<std::size_t>(page - 1));
    }
    // The previews step (483 - 59) / 4 = 106 pixels apart, which leaves 14 pixels between previews
    // that are 92 wide.
    EXPECT_EQ(ThumbnailStripLayout::forPage(5).preview(0).x, 483);
    EXPECT_EQ(ThumbnailStripLayout::forPage(5).preview(4).x, 59);
}

}  // namespace
}  // namespace lumo
