/*
 * Polygons and polylines gain one vertex per mouse press while an inverted hover line follows the
 * pointer from the last vertex, and they finish on a double click. The free-hand line instead adds
 * a vertex for each distinct drag point and finishes on release. Vertices are kept in the object
 * frame around Q, which starts at the first point and is moved to the centre of the vertex box
 * when creation ends or a vertex is deleted. In reshape mode hitShape records the vertex or side
 * under the point, beginReshape reads it to pick or insert the moving vertex, and moveVertex and
 * deleteVertex act on that vertex.
 */
#include "annotation/ann_multipoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "annotation/ann_box.h"

namespace lumo {

namespace {

// Within 3 picture pixels on both axes.
bool near(AnnPoint a, AnnPoint b) {
    return std::abs(a.x - b.x) <= 3 && std::abs(a.y - b.y) <= 3;
}

}  // namespace

std::unique_ptr<AnnObject> AnnMultiPoint::clone() const {
    auto copy = cloneFinished(*this);
    auto& self = static_cast<AnnMultiPoint&>(*copy);
    // The copy starts with no vertex chosen for reshaping.
    self.moving_ = -1;
    return copy;
}

void AnnMultiPoint::draw(AnnPainter& dc) const {
    if (props_.vertices.size() < 2) {
        return;
    }
    if (kind_ == AnnKind::Polygon) {
        dc.polygon(pictureVertices(), props_.lineWidth, props_.lineColour, props_.fill,
                   props_.fillColour);
    } else {
        // Open shapes are drawn at least 1 pixel wide.
        dc.polyline(pictureVertices(), std::max(1, props_.lineWidth), props_.lineColour);
    }
}

// Sums the side lengths in picture pixels, and polygons with more than two vertices add the
// closing side: a 10 by 10 square of four vertices gives 30 + 10 = 40.
double AnnMultiPoint::length() const {
    const std::vector<AnnPoint> w = pictureVertices();
    double sum = 0.0;
    for (std::size_t i = 1; i < w.size(); ++i) {
        sum += std::hypot(w[i].x - w[i - 1].x, w[i].y - w[i - 1].y);
    }
    if (kind_ == AnnKind::Polygon && w.size() > 2) {
        sum += std::hypot(w.front().x - w.back().x, w.front().y - w.back().y);
    }
    return sum;
}

int AnnMultiPoint::deleteVertex() {
    if (mode != AnnEditMode::Reshape) {
        return 0;
    }
    // Refused when beginReshape chose no valid vertex, or when removing one would go below the
    // minimum of 3 for polygons and 2 otherwise.
    if (moving_ < 0 || moving_ >= static_cast<int>(props_.vertices.size()) ||
        props_.vertices.size() <= minimumVertices()) {
        return 2;
    }
    props_.vertices.erase(props_.vertices.begin() + moving_);
    moving_ = -1;
    recentre();
    return 1;
}

// ---- Creation ------------------------------------------------------------------------------

void AnnMultiPoint::addVertex(AnnPoint p) {
    // The first point becomes Q, so its own vertex is the frame origin; the angle is reset so
    // later points map without rotation.
    if (!firstPlaced_) {
        firstPlaced_ = true;
        firstPosition_ = p;
        props_.q = p;
        props_.angle = {};
        props_.vertices.assign(1, {0, 0});
        return;
    }
    // A second press at the spot of the last vertex, as in a double click, adds nothing.
    if (near(pictureVertex(props_.vertices.size() - 1), p)) {
        return;
    }
    props_.vertices.push_back(toObject(props_.q, props_.angle, p));
}

void AnnMultiPoint::finishCreation() {
    creating = false;
    // With too few vertices the object is dropped; otherwise the backup saved here is what a later
    // collapsing edit restores.
    if (props_.vertices.size() < minimumVertices()) {
        alive = false;
        return;
    }
    recentre();
    saveBackup();
    hit = true;
    alive = true;
}

void AnnMultiPoint::beginCreate(AnnPainter& dc, AnnPoint p) {
    if (kind_ == AnnKind::Free) {
        return;  // the first drag event places the first point
    }
    // The hover line starts at the last vertex, so it must be inverted off before a vertex is
    // added and that start moves.
    if (hoverShown_) {
        toggleHover(dc);
    }
    const std::size_t before = props_.vertices.size();
    const bool first = !firstPlaced_;
    addVertex(p);
    if (!first && props_.vertices.size() > before) {
        // The new side stays shown until the display redraws.
        dc.invertOutline({pictureVertex(before - 1), pictureVertex(before)}, false, false);
    }
}

void AnnMultiPoint::dragCreate(AnnPainter& dc, AnnPoint p, bool) {
    if (kind_ != AnnKind::Free) {
        return;
    }
    if (!firstPlaced_) {
        addVertex(p);
        lastFree_ = p;
        return;
    }
    // Repeated events at the same point are skipped; other points are appended without the 3 pixel
    // filter and drawn at once with the final pen.
    if (p == lastFree_) {
        return;
    }
    props_.vertices.push_back(toObject(props_.q, props_.angle, p));
    dc.polyline({lastFree_, p}, std::max(1, props_.lineWidth), props_.lineColour);
    lastFree_ = p;
    lastAction = AnnAction::Create;
}

void AnnMultiPoint::endCreate(AnnPainter&, AnnPoint) {
    if (kind_ == AnnKind::Free) {
        finishCreation();
    }
}

void AnnMultiPoint::toggleHover(AnnPainter& dc) {
    // Inverting the same line twice erases it, so the flag records whether it is on the picture.
    dc.invertOutline({pictureVertex(props_.vertices.size() - 1), hoverEnd_}, false, false);
    hoverShown_ = !hoverShown_;
}

void AnnMultiPoint::mouseHover(AnnPainter& dc, AnnPoint p) {
    if (!creating || !firstPlaced_ || kind_ == AnnKind::Free) {
        return;
    }
    if (hoverShown_) {
        toggleHover(dc);
    }
    hoverEnd_ = p;
    toggleHover(dc);
}

void AnnMultiPoint::mouseDoubleClick(AnnPainter& dc, AnnPoint p) {
    if (!creating || kind_ == AnnKind::Free) {
        return;
    }
    const std::size_t n = props_.vertices.size();
    // Finishing needs at least three vertices and a double click away from the second-to-last
    // vertex.
    if (n < 3 || near(pictureVertex(n - 2), p)) {
        return;
    }
    if (hoverShown_) {
        toggleHover(dc);
    }
    finishCreation();
}

void AnnMultiPoint::drawCreationFeedback(AnnPainter& dc) {
    // The redraw removed all inverted feedback; the placed sides are drawn again, and the hover
    // line returns on the next mouse move.
    hoverShown_ = false;
    rubberShown_ = false;
    if (props_.vertices.size() < 2) {
        return;
    }
    if (kind_ == AnnKind::Free) {
        dc.polyline(pictureVertices(), std::max(1, props_.lineWidth), props_.lineColour);
    } else {
        dc.invertOutline(pictureVertices(), false, false);
    }
}

void AnnMultiPoint::forgetFeedback() {
    rubberShown_ = false;
    hoverShown_ = false;
}

// ---- Editing -------------------------------------------------------------------------------

std::vector<AnnPoint> AnnMultiPoint::handlePoints() const {
    // Without handles in reshape mode, a press reaches the vertices and sides in hitShape.
    if (mode == AnnEditMode::Reshape || props_.vertices.empty()) {
        return {};
    }
    const AnnBounds b = boundsOf(props_.vertices);
    return {{b.left, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.right, b.top}};
}

int AnnMultiPoint::hitShape(AnnPoint o, double t) const {
    const auto& v = props_.vertices;
    // These mutable indices are reset on every test and read by beginReshape after the press.
    vertexHit_ = -1;
    segmentHit_ = -1;
    // Vertices are tested before sides, so a press near a vertex moves it instead of inserting a
    // new one.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (std::abs(o.x - v[i].x) <= t && std::abs(o.y - v[i].y) <= t) {
            vertexHit_ = static_cast<int>(i);
            return ann_part::kVertex;
        }
    }
    const std::size_t segments = kind_ == AnnKind::Polygon ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < segments && v.size() > 1; ++i) {
        if (distanceToSegment(o, v[i], v[(i + 1) % v.size()]) <= t) {
            segmentHit_ = static_cast<int>(i);
            return ann_part::kOutline;
        }
    }
    // A filled polygon counts any point in its vertex box, widened by t, as inside.
    if (kind_ == AnnKind::Polygon && props_.fill) {
        const AnnBounds box = boundsOf(v);
        if (o.x >= box.left - t && o.x <= box.right + t && o.y >= box.top - t &&
            o.y <= box.bottom + t) {
            return ann_part::kInside;
        }
    }
    return ann_part::kNone;
}

void AnnMultiPoint::resizeFromHandle(int handle, AnnPoint p, bool shift) {
    const std::vector<AnnPoint> corners = handlePoints();
    if (handle < 1 || handle > static_cast<int>(corners.size())) {
        return;
    }
    // Corners run left-top, left-bottom, right-bottom, right-top, so handle h has its opposite at
    // index (h + 1) % 4.
    const AnnPoint opposite = corners[(handle + 1) % 4];
    AnnPoint target = toObject(props_.q, props_.angle, p);
    if (shift) {
        target = snapToSquare(opposite, target);
    }
    // Every vertex keeps its place relative to the box, which now spans opposite..target.
    const AnnPoint grabbed = corners[handle - 1];
    // Scales about the fixed coordinate, rounded; a zero-width span leaves it unchanged. Example:
    // fixed −10, from 10, to 30 maps 0 to −10 + round(10 × 40 / 20) = 10.
    auto map = [](int v, int fixed, int from, int to) {
        return from == fixed ? v
                             : fixed + static_cast<int>(std::lround(static_cast<double>(v - fixed) *
                                                                    (to - fixed) / (from - fixed)));
    };
    for (AnnPoint& v : props_.vertices) {
        v.x = map(v.x, opposite.x, grabbed.x, target.x);
        v.y = map(v.y, opposite.y, grabbed.y, target.y);
    }
}

void AnnMultiPoint::beginReshape(int part, AnnPoint p) {
    moving_ = -1;
    if (kind_ == AnnKind::Free) {
        return;
    }
    // Grabbing a side inserts a vertex after the side's first end, at the press point, and makes
    // it the moving vertex.
    if (part == ann_part::kOutline && segmentHit_ >= 0) {
        const auto at = static_cast<std::size_t>(segmentHit_) + 1;
        props_.vertices.insert(props_.vertices.begin() + static_cast<std::ptrdiff_t>(at),
                               toObject(props_.q, props_.angle, p));
        moving_ = static_cast<int>(at);
    } else if (part == ann_part::kVertex && vertexHit_ >= 0) {
        moving_ = vertexHit_;
    }
}

void AnnMultiPoint::moveVertex(AnnPoint p) {
    if (moving_ >= 0 && moving_ < static_cast<int>(props_.vertices.size())) {
        // Q is not recentred during the move.
        props_.vertices[moving_] = toObject(props_.q, props_.angle, p);
    }
}

}  // namespace lumo
