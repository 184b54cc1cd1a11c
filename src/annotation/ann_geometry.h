#pragma once

// Integer picture geometry of the annotation objects: the object frame (relative to the
// reference point, before rotation), the snapping rules of the gestures, arrow heads, the
// ellipse outline and the paste offsets.

#include <cstdint>
#include <vector>

namespace lumo {

// Picture pixels, y downwards.
struct AnnPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const AnnPoint&, const AnnPoint&) = default;
    AnnPoint operator+(AnnPoint o) const { return {x + o.x, y + o.y}; }
    AnnPoint operator-(AnnPoint o) const { return {x - o.x, y - o.y}; }
};

struct AnnSize {
    int width = 0;
    int height = 0;
};

// A Windows colour value, 0x00BBGGRR.
using AnnColour = std::uint32_t;

// Rotation by the angle whose cosine and sine are given.
struct AnnAngle {
    double cos = 1.0;
    double sin = 0.0;
    AnnAngle plus(const AnnAngle& d) const {
        return {cos * d.cos - sin * d.sin, sin * d.cos + cos * d.sin};
    }
};

// Object frame to picture: Q + R(a)·p, truncated toward zero.
AnnPoint toPicture(AnnPoint q, const AnnAngle& a, AnnPoint p);
// Picture to object frame: the inverse rotation of w - Q, truncated toward zero.
AnnPoint toObject(AnnPoint q, const AnnAngle& a, AnnPoint w);
// The turn from u to v (both relative to the same origin); nothing for a zero vector.
bool angleBetween(AnnPoint u, AnnPoint v, AnnAngle& turn);

// The drag from `anchor` to `point` moved onto the nearest of the eight directions (the largest
// projection wins): horizontal keeps the anchor's y, vertical its x, a diagonal takes the
// longer of |dx| and |dy| for both.
AnnPoint snapToEightDirections(AnnPoint anchor, AnnPoint point);
// The drag made square: side min(|dx|, |dy|) in the drag's direction.
AnnPoint snapToSquare(AnnPoint anchor, AnnPoint point);

// Arrow heads are line length / divisor long.
int arrowDivisor(int lineWidth);

// The ellipse inscribed in a box of semi-axes a and b, centred on the origin: the upper half
// from -a in steps of 2 pixels, then the lower half back from +a. Never more than
// kMaxEllipsePoints points: a wider ellipse takes longer steps. Empty when a <= 0.
inline constexpr std::size_t kMaxEllipsePoints = 7680;
std::vector<AnnPoint> ellipsePoints(double a, double b);

// Pasted objects move by step × n, the step growing with the picture's width.
int pasteStep(int pictureWidth);

// Distance from a point to a segment.
double distanceToSegment(AnnPoint p, AnnPoint a, AnnPoint b);

struct AnnBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
// Bounding box of a non-empty point list (inclusive corners).
AnnBounds boundsOf(const std::vector<AnnPoint>& points);

}  // namespace lumo
