#pragma once

// Geometry of the thumbnail strip below the display panes: the previews (position 0, the
// newest, on the right), their labels, the separators and the four paging buttons.

#include <vector>

namespace lumo {

struct StripRect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

struct ThumbnailStripLayout {
    static constexpr int kNormalWidth = 686;
    static constexpr int kLargeWidth = 935;
    static constexpr int kPreviewWidth = 92;
    static constexpr int kPreviewHeight = 74;
    static constexpr int kPitch = 106;
    static constexpr int kPreviewTop = 23;
    static constexpr int kButtonWidth = 23;
    static constexpr int kHeight = 120;

    int page = 5;
    int width = kNormalWidth;

    static ThumbnailStripLayout forPage(int page);

    // Preview i: 92 x 74 at y 23. The rightmost keeps the same distance to the right edge on
    // both layouts, so the large layout's seven previews all lie inside the strip.
    StripRect preview(int position) const;
    StripRect topLabel(int position) const;
    StripRect bottomLabel(int position) const;
    // Paging buttons: next page, next one (left edge), previous page, previous one (right).
    StripRect button(int which) const;
    // x of the separators, one in each gap between neighbouring previews.
    std::vector<int> separators() const;
};

}  // namespace lumo
