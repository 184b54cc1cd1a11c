/*
 * Makes a straight-line annotation from a drag and draws it as filled four-corner strips. A drag
 * places the reference point halfway between anchor and pointer and stores both ends relative to
 * it. A handle moves one end through toObject, so the reference point and angle stay as they are.
 * Hit tests measure distance to the segment in the object frame. Drawing works from the rotated
 * picture-space ends: a shaft shortened at each arrowed end, plus two strokes for each arrow head.
 */
#include "annotation/ann_line.h"

#include <algorithm>
#include <cmath>

#include "annotation/ann_box.h"

namespace lumo {

namespace {

struct Vec {
    double x;
    double y;
};

// The four corners of a strip of `width` from a to b.
std::vector<AnnPoint> strip(Vec a, Vec b, double width) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0.0) {
        return {};
    }
    // The normal is scaled to half the width, so the corners are a±n and b±n: a=(0,0), b=(10,0),
    // width 4 gives n=(0,2) and corners (0,2),(10,2),(10,-2),(0,-2). A zero-length strip comes
    // back empty and callers skip it.
    const double nx = -(b.y - a.y) / len * width / 2.0;
    const double ny = (b.x - a.x) / len * width / 2.0;
    auto pt = [](double x, double y) {
        return AnnPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    };
    return {pt(a.x + nx, a.y + ny), pt(b.x + nx, b.y + ny), pt(b.x - nx, b.y - ny),
            pt(a.x - nx, a.y - ny)};
}

}  // namespace

std::unique_ptr<AnnObject> AnnLine::clone() const {
    return cloneFinished(*this);
}

double AnnLine::length() const {
    const AnnPoint a = pictureVertex(0);
    const AnnPoint b = pictureVertex(1);
    return std::hypot(b.x - a.x, b.y - a.y);
}

AnnPoint AnnLine::snapDrag(AnnPoint p, bool shift) const {
    return shift ? snapToEightDirections(anchor_, p) : p;
}

void AnnLine::setFromDrag(AnnPoint p) {
    const AnnPoint a = anchor_;
    // The midpoint is truncated, so the ends are stored without rotation: anchor (0,0) dragged to
    // (5,3) gives q=(2,1) and vertices (-2,-1) and (3,2).
    props_.q = {static_cast<int>((a.x + p.x) * 0.5), static_cast<int>((a.y + p.y) * 0.5)};
    props_.vertices = {a - props_.q, p - props_.q};
}

void AnnLine::resizeFromHandle(int handle, AnnPoint p, bool shift) {
    if (handle < 1 || handle > 2 || props_.vertices.size() != 2) {
        return;
    }
    // Handle 1 moves vertex 0 and handle 2 moves vertex 1. The snap is measured from the end that
    // stays put, and the new end goes back into the object frame.
    const AnnPoint other = pictureVertex(handle == 1 ? 1 : 0);
    const AnnPoint end = shift ? snapToEightDirections(other, p) : p;
    props_.vertices[handle - 1] = toObject(props_.q, props_.angle, end);
}

int AnnLine::hitShape(AnnPoint o, double t) const {
    const auto& v = props_.vertices;
    return v.size() == 2 && distanceToSegment(o, v[0], v[1]) <= t ? ann_part::kOutline
                                                                  : ann_part::kNone;
}

std::vector<std::vector<AnnPoint>> AnnLine::strips() const {
    std::vector<std::vector<AnnPoint>> out;
    const AnnPoint a = pictureVertex(0);
    const AnnPoint b = pictureVertex(1);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0.0) {
        return out;
    }
    const double width = std::max(1, props_.lineWidth);
    const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
    const int style = props_.lineStyle;
    const bool atEnd = style == arrow::kEnd || style == arrow::kBoth;
    const bool atStart = style == arrow::kStart || style == arrow::kBoth;
    // Each arrowed end of the shaft is pulled back along the line by width/√2, about 7.07 pixels
    // for width 10.
    const double cut = width / std::sqrt(2.0);
    Vec s{static_cast<double>(a.x), static_cast<double>(a.y)};
    Vec e{static_cast<double>(b.x), static_cast<double>(b.y)};
    if (atStart) {
        s = {s.x + u.x * cut, s.y + u.y * cut};
    }
    if (atEnd) {
        e = {e.x - u.x * cut, e.y - u.y * cut};
    }
    if (auto shaft = strip(s, e, width); !shaft.empty()) {
        out.push_back(std::move(shaft));
    }
    // Barbs are a fraction of the whole length: a 300-pixel line of width 5 has divisor 15 and
    // therefore 20-pixel strokes.
    const double barb = len / arrowDivisor(props_.lineWidth);
    auto head = [&](Vec tip, Vec back) {
        // Two strokes from the tip, at ±45° to the line.
        const double c = std::sqrt(0.5);
        // r1 and r2 are `back` turned by +45° and -45°. For an end head with u=(1,0), back is
        // (-1,0), which gives (-c,-c) and (-c,c).
        const Vec r1{(back.x - back.y) * c, (back.x + back.y) * c};
        const Vec r2{(back.x + back.y) * c, (back.y - back.x) * c};
        for (const Vec& r : {r1, r2}) {
            if (auto stroke = strip(tip, {tip.x + r.x * barb, tip.y + r.y * barb}, width);
                !stroke.empty()) {
                out.push_back(std::move(stroke));
            }
        }
    };
    if (atEnd) {
        head({static_cast<double>(b.x), static_cast<double>(b.y)}, {-u.x, -u.y});
    }
    if (atStart) {
        head({static_cast<double>(a.x), static_cast<double>(a.y)}, u);
    }
    return out;
}

void AnnLine::draw(AnnPainter& dc) const {
    for (const auto& s : strips()) {
        dc.fillPolygon(s, props_.lineColour);
    }
}

void AnnLine::drawHandles(AnnPainter& dc) const {
    // Half is at least 1, so a tiny handle size still shows a square.
    const int half = std::max(1, static_cast<int>(handleSize() / 2.0));
    for (std::size_t i = 0; i < 2; ++i) {
        const AnnPoint p = pictureVertex(i);
        if (crossHandles) {
            dc.invertCross(p, static_cast<int>(8.0 * zoom_));
        } else {
            dc.invertSquare(p, half);
        }
    }
    dc.invertOutline(outline(), false, true);
}

}  // namespace lumo
