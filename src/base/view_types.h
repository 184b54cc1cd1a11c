#pragma once

#include <algorithm>

namespace lumo {

// Integer point in image or pane pixels.
struct ViewPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// Integer rectangle with exclusive right and bottom edges, like a bitmap rectangle.
struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    ViewPoint center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    ViewRect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    ViewRect translated(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // A rectangle of the given size centred on a point (integer halves, left/top first).
    static ViewRect centeredOn(ViewPoint c, int width, int height) {
        return {c.x - width / 2, c.y - height / 2, c.x - width / 2 + width,
                c.y - height / 2 + height};
    }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

struct ViewPointF {
    double x = 0;
    double y = 0;
};

struct ViewRectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

}  // namespace lumo
