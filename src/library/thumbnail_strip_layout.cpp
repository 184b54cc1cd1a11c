/*
 * Computes the strip's rectangles from its page size (5 or 7 previews) and width. Every label and
 * separator is derived from preview, so they move with it.
 */
#include "library/thumbnail_strip_layout.h"

namespace lumo {

ThumbnailStripLayout ThumbnailStripLayout::forPage(int page) {
    ThumbnailStripLayout layout;
    // Any page other than 7 gives the five-preview layout.
    layout.page = page == 7 ? 7 : 5;
    layout.width = layout.page == 7 ? kLargeWidth : kNormalWidth;
    return layout;
}

StripRect ThumbnailStripLayout::preview(int position) const {
    // Position 0 sits at x 483 in the normal layout and 483 + 249 = 732 in the large one; each
    // position moves 106 to the left. Normal position 4 is at 59, just right of the two 23-wide
    // buttons.
    const int rightmost = 483 + (width - kNormalWidth);
    return {rightmost - kPitch * position, kPreviewTop, kPreviewWidth, kPreviewHeight};
}

StripRect ThumbnailStripLayout::topLabel(int position) const {
    const StripRect p = preview(position);
    return {p.x - 6, 4, p.width + 12, 17};
}

StripRect ThumbnailStripLayout::bottomLabel(int position) const {
    const StripRect p = preview(position);
    return {p.x - 6, p.bottom() + 2, p.width + 12, 17};
}

// Any value other than 0, 1 or 2 gives the fourth button.
StripRect ThumbnailStripLayout::button(int which) const {
    const int height = kPreviewHeight;
    switch (which) {
        case 0:
            return {0, kPreviewTop, kButtonWidth, height};
        case 1:
            return {kButtonWidth, kPreviewTop, kButtonWidth, height};
        case 2:
            return {width - kButtonWidth, kPreviewTop, kButtonWidth, height};
        default:
            return {width - 2 * kButtonWidth, kPreviewTop, kButtonWidth, height};
    }
}

std::vector<int> ThumbnailStripLayout::separators() const {
    std::vector<int> xs;
    for (int i = 1; i < page; ++i) {
        // Half the 14-pixel gap minus one: separator 1 in the normal layout lies at 377 + 92 + 7 -
        // 1 = 475, between previews 1 and 0.
        xs.push_back(preview(i).right() + (kPitch - kPreviewWidth) / 2 - 1);
    }
    return xs;
}

}  // namespace lumo
