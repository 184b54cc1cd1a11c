/*
 * Implements the integer geometry the annotation objects share. It converts between an object's
 * frame and the picture by rotating about the reference point. It applies the snaps used while
 * dragging, looks up sizes for arrow heads and paste offsets, builds a capped ellipse outline, and
 * measures the distance from a point to a segment for hit tests. Results that land on pixels are
 * truncated toward zero.
 */
#include "annotation/ann_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumo {

AnnPoint toPicture(AnnPoint q, const AnnAngle& a, AnnPoint p) {
    return {q.x + static_cast<int>(p.x * a.cos - p.y * a.sin),
            q.y + static_cast<int>(p.x * a.sin + p.y * a.cos)};
}

AnnPoint toObject(AnnPoint q, const AnnAngle& a, AnnPoint w) {
    const double dx = w.x - q.x;
    const double dy = w.y - q.y;
    // The transpose rotation undoes toPicture. With cos 0, sin 1 and Q=(0,0), toPicture maps (1,0)
    // to (0,1) and this maps (0,1) back to (1,0). Truncation can cost a pixel on a round trip.
    return {static_cast<int>(dx * a.cos + dy * a.sin), static_cast<int>(dy * a.cos - dx * a.sin)};
}

bool angleBetween(AnnPoint u, AnnPoint v, AnnAngle& turn) {
    const double lu = std::hypot(u.x, u.y);
    const double lv = std::hypot(v.x, v.y);
    if (lu <= 0.0 || lv <= 0.0) {
        return false;
    }
    // The dot product gives the cosine and the cross product the signed sine. With y downwards,
    // u=(1,0) and v=(0,1) give sin 1, a clockwise turn on screen.
    turn.cos = (static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y) / (lu * lv);
    turn.sin = (static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x) / (lu * lv);
    return true;
}

AnnPoint snapToEightDirections(AnnPoint anchor, AnnPoint point) {
    static constexpr int kDirs[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                        {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    const int dx = point.x - anchor.x;
    const int dy = point.y - anchor.y;
    int best = 0;
    double bestProjection = -1e300;
    for (int i = 0; i < 8; ++i) {
        const double length = (kDirs[i][0] != 0 && kDirs[i][1] != 0) ? std::sqrt(2.0) : 1.0;
        const double projection = (dx * kDirs[i][0] + dy * kDirs[i][1]) / length;
        // Strictly greater, so a tie keeps the earlier direction. Drag (3,1) scores 3 horizontally
        // and 2.83 on the diagonal, so it stays horizontal. Drag (3,2) scores 3.54 on the diagonal
        // and snaps to anchor+(3,3).
        if (projection > bestProjection) {
            bestProjection = projection;
            best = i;
        }
    }
    const int ux = kDirs[best][0];
    const int uy = kDirs[best][1];
    if (uy == 0) {
        return {point.x, anchor.y};
    }
    if (ux == 0) {
        return {anchor.x, point.y};
    }
    const int m = std::max(std::abs(dx), std::abs(dy));
    return {anchor.x + ux * m, anchor.y + uy * m};
}

AnnPoint snapToSquare(AnnPoint anchor, AnnPoint point) {
    const int dx = point.x - anchor.x;
    const int dy = point.y - anchor.y;
    // Drag (-10,4) gives side 4 and the point anchor+(-4,4).
    const int side = std::min(std::abs(dx), std::abs(dy));
    return {anchor.x + (dx < 0 ? -side : side), anchor.y + (dy < 0 ? -side : side)};
}

// Thicker lines get smaller divisors and so longer heads; widths above 100 fall back to the same
// 15 as the thinnest.
int arrowDivisor(int lineWidth) {
    if (lineWidth <= 10) {
        return 15;
    }
    if (lineWidth <= 20) {
        return 10;
    }
    if (lineWidth <= 40) {
        return 8;
    }
    if (lineWidth <= 60) {
        return 5;
    }
    if (lineWidth <= 80) {
        return 3;
    }
    if (lineWidth <= 100) {
        return 2;
    }
    return 15;
}

std::vector<AnnPoint> ellipsePoints(double a, double b) {
    std::vector<AnnPoint> points;
    if (!(a > 0.0) || !std::isfinite(a) || !std::isfinite(b)) {
        return points;
    }
    // Each half holds 2a / step + 1 points; the step grows so that both fit the cap.
    constexpr double kHalfCap = kMaxEllipsePoints / 2;
    // kHalfCap is 3840. For a=100 the step stays 2, giving 101 points a half. For a=10000 the step
    // is about 5.21, and perHalf is capped at 3840.
    const double step = std::max(2.0, 2.0 * a / (kHalfCap - 1.0));
    const auto perHalf = static_cast<std::size_t>(std::min(2.0 * a / step, kHalfCap - 1.0)) + 1;
    points.reserve(2 * perHalf);
    // b·sqrt(1 − x²/a²); fabs keeps rounding just past ±a from giving a negative root.
    auto y = [a, b](double x) { return std::sqrt(std::fabs(b * b - x * x * b * b / (a * a))); };
    for (std::size_t i = 0; i < perHalf; ++i) {
        // When 2a is not a multiple of the step, the last point falls short of +a: a=5.5 runs from
        // -5.5 to 4.5.
        const double x = -a + static_cast<double>(i) * step;
        points.push_back({static_cast<int>(x), static_cast<int>(y(x))});
    }
    for (std::size_t i = 0; i < perHalf; ++i) {
        const double x = a - static_cast<double>(i) * step;
        points.push_back({static_cast<int>(x), -static_cast<int>(y(x))});
    }
    return points;
}

int pasteStep(int pictureWidth) {
    if (pictureWidth < 501) {
        return 10;
    }
    if (pictureWidth < 1501) {
        return 20;
    }
    if (pictureWidth < 2501) {
        return 40;
    }
    return 60;
}

double distanceToSegment(AnnPoint p, AnnPoint a, AnnPoint b) {
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double wx = p.x - a.x;
    const double wy = p.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // A zero-length segment measures to a. Clamping t measures to the nearer end beyond the
    // segment: a=(0,0), b=(10,0), p=(15,3) gives t=1 and a distance of about 5.83.
    double t = len2 > 0.0 ? (wx * vx + wy * vy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(wx - t * vx, wy - t * vy);
}

AnnBounds boundsOf(const std::vector<AnnPoint>& points) {
    AnnBounds b;
    // An empty list gives an all-zero box.
    if (points.empty()) {
        return b;
    }
    b = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const AnnPoint& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

}  // namespace lumo
