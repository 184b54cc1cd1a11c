/*
 * Annotation objects keep their vertices in an object frame centred on the reference point Q and
 * turned by the angle, converting with toPicture and toObject. While creating, mouseDown,
 * mouseDrag and mouseUp pass to the creation gestures. Otherwise the press finds the grabbed part
 * and saves a backup, each drag moves, reshapes, rotates or resizes according to that part and the
 * mode, and the release restores the backup when the edit left the object collapsed. Feedback is
 * an inverted outline whose presence rubberShown_ tracks, so it is erased before the geometry
 * changes and drawn again afterwards.
 */
#include "annotation/ann_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumo {

void AnnObject::setView(double zoom, AnnPoint origin) {
    // A zoom that is not positive and finite falls back to 1, since handle size and tolerance
    // scale by it.
    zoom_ = zoom > 0.0 && std::isfinite(zoom) ? zoom : 1.0;
    origin_ = origin;
}

std::vector<AnnPoint> AnnObject::pictureVertices() const {
    std::vector<AnnPoint> out;
    out.reserve(props_.vertices.size());
    for (const AnnPoint& v : props_.vertices) {
        out.push_back(toPicture(props_.q, props_.angle, v));
    }
    return out;
}

AnnPoint AnnObject::pictureVertex(std::size_t i) const {
    return i < props_.vertices.size() ? toPicture(props_.q, props_.angle, props_.vertices[i])
                                      : props_.q;
}

double AnnObject::tolerance() const {
    // The larger of 3 screen pixels and 3 beyond half the line: at zoom 2 with width 10, max(6, 8)
    // = 8 picture pixels.
    return std::max(3.0 * zoom_, props_.lineWidth / 2.0 + 3.0);
}

std::vector<AnnPoint> AnnObject::handlePoints() const {
    return props_.vertices;
}

int AnnObject::hitTestHandle(AnnPoint p) const {
    const AnnPoint o = toObject(props_.q, props_.angle, p);
    const double half = handleSize() / 2.0;
    const std::vector<AnnPoint> handles = handlePoints();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // The first handle in order wins where squares overlap; results are 1-based to match the
        // part codes.
        if (std::abs(o.x - handles[i].x) <= half && std::abs(o.y - handles[i].y) <= half) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

int AnnObject::hitTest(AnnPoint p) const {
    if (props_.vertices.empty()) {
        return ann_part::kNone;
    }
    if (selected) {
        const int handle = hitTestHandle(p);
        if (handle > 0) {
            return handle;
        }
    }
    return hitShape(toObject(props_.q, props_.angle, p), tolerance());
}

bool AnnObject::hitTestSelect(AnnPoint p) {
    // Every part code, handles included, is at least 0, so only kNone clears the flag.
    hit = hitTest(p) >= 0;
    return hit;
}

int AnnObject::hitShape(AnnPoint o, double t) const {
    const std::vector<AnnPoint>& v = props_.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const AnnPoint b = v[(i + 1) % v.size()];
        if (distanceToSegment(o, v[i], b) <= t) {
            return ann_part::kOutline;
        }
    }
    if (props_.fill) {
        const AnnBounds box = boundsOf(v);
        if (o.x >= box.left - t && o.x <= box.right + t && o.y >= box.top - t &&
            o.y <= box.bottom + t) {
            return ann_part::kInside;
        }
    }
    return ann_part::kNone;
}

bool AnnObject::isCollapsed() const {
    const std::vector<AnnPoint>& v = props_.vertices;
    if (v.size() < 2) {
        return true;
    }
    if (v.size() == 2) {
        // Both axes must be under 3, so a 2 by 50 box is kept.
        return std::abs(v[0].x - v[1].x) < 3 && std::abs(v[0].y - v[1].y) < 3;
    }
    const AnnBounds box = boundsOf(v);
    return box.width() < 3 && box.height() < 3;
}

void AnnObject::recentre() {
    if (props_.vertices.empty()) {
        return;
    }
    const std::vector<AnnPoint> w = pictureVertices();
    const AnnBounds box = boundsOf(w);
    // The box is taken in picture coordinates, so a turned object gets Q at the centre of its
    // picture-aligned box; the int cast truncates the midpoint.
    props_.q = {static_cast<int>((box.left + box.right) * 0.5),
                static_cast<int>((box.top + box.bottom) * 0.5)};
    for (std::size_t i = 0; i < w.size(); ++i) {
        props_.vertices[i] = toObject(props_.q, props_.angle, w[i]);
    }
}

void AnnObject::showRubber(AnnPainter& dc, bool on) {
    // Toggles only on a change, so two calls with the same value draw once.
    if (rubberShown_ != on) {
        toggleRubber(dc);
    }
}

void AnnObject::toggleRubber(AnnPainter& dc) {
    const std::vector<AnnPoint> points = outline();
    if (!points.empty()) {
        dc.invertOutline(points, outlineClosed(), false);
    }
    rubberShown_ = !rubberShown_;
}

void AnnObject::drawHandles(AnnPainter& dc) const {
    const int half = std::max(1, static_cast<int>(handleSize() / 2.0));
    for (const AnnPoint& h : handlePoints()) {
        dc.invertSquare(toPicture(props_.q, props_.angle, h), half);
    }
    dc.invertOutline(outline(), outlineClosed(), true);
}

// ---- Mouse protocol ------------------------------------------------------------------------

void AnnObject::mouseDown(AnnPainter& dc, AnnPoint p, int part) {
    if (creating) {
        beginCreate(dc, p);
        return;
    }
    grabbed = part >= 0 ? part : hitTest(p);
    if (grabbed < 0) {
        hit = false;
        return;
    }
    hit = true;
    // The backup taken at the press is what mouseUp restores when the edit collapses the object.
    saveBackup();
    anchor_ = p;
    pressPoint_ = p;
    // Reset so that a press without a drag is never undone on release.
    lastAction = AnnAction::None;
    if (mode == AnnEditMode::Reshape) {
        beginReshape(grabbed, p);
    }
    showRubber(dc, true);
}

void AnnObject::mouseDrag(AnnPainter& dc, AnnPoint p, bool shift) {
    if (creating) {
        dragCreate(dc, p, shift);
        return;
    }
    if (grabbed < 0) {
        return;
    }
    // The outline is erased at the old geometry; inverting only at the new one would leave the old
    // outline on the picture.
    showRubber(dc, false);
    // Codes from kOutline up are outline, inside and vertex, and lower ones are handles; in
    // reshape mode the inside still moves the whole object.
    if (grabbed >= ann_part::kOutline) {
        if (mode == AnnEditMode::Reshape && grabbed != ann_part::kInside) {
            moveVertex(p);
            lastAction = AnnAction::VertexMove;
        } else {
            moveBy(p);
            lastAction = AnnAction::Move;
        }
    } else if (mode == AnnEditMode::Rotate) {
        rotateFromHandle(grabbed, p);
        lastAction = AnnAction::Rotate;
    } else {
        resizeFromHandle(grabbed, p, shift || props_.square);
        lastAction = AnnAction::Resize;
    }
    showRubber(dc, true);
}

void AnnObject::mouseUp(AnnPainter& dc, AnnPoint p) {
    if (creating) {
        endCreate(dc, p);
        anchor_ = {0, 0};
        return;
    }
    showRubber(dc, false);
    if (grabbed >= 0 && lastAction != AnnAction::None && isCollapsed()) {
        restoreBackup();
    }
    grabbed = ann_part::kNone;
    anchor_ = {0, 0};
}

// ---- Creation by dragging ------------------------------------------------------------------

void AnnObject::beginCreate(AnnPainter&, AnnPoint p) {
    props_.q = p;
    props_.angle = {};
    for (AnnPoint& v : props_.vertices) {
        v = {0, 0};
    }
    anchor_ = p;
    pressPoint_ = p;
    rubberShown_ = false;
}

void AnnObject::dragCreate(AnnPainter& dc, AnnPoint p, bool shift) {
    showRubber(dc, false);
    setFromDrag(snapDrag(p, shift));
    lastAction = AnnAction::Create;
    showRubber(dc, true);
}

AnnPoint AnnObject::snapDrag(AnnPoint p, bool shift) const {
    return shift || props_.square ? snapToSquare(anchor_, p) : p;
}

void AnnObject::setFromDrag(AnnPoint p) {
    const AnnPoint a = anchor_;
    // Anchor (0,0) and point (10,6) give Q (5,3) and vertices (−5,−3), (−5,3), (5,3), (5,−3).
    props_.q = {static_cast<int>((a.x + p.x) * 0.5), static_cast<int>((a.y + p.y) * 0.5)};
    const AnnPoint corners[4] = {{a.x, a.y}, {a.x, p.y}, {p.x, p.y}, {p.x, a.y}};
    props_.vertices.resize(4);
    for (int i = 0; i < 4; ++i) {
        props_.vertices[i] = corners[i] - props_.q;
    }
}

void AnnObject::endCreate(AnnPainter& dc, AnnPoint p) {
    showRubber(dc, false);
    creating = false;
    // A release within 2 pixels of the press on both axes is a plain click and drops the object.
    if (std::abs(p.x - pressPoint_.x) > 2 || std::abs(p.y - pressPoint_.y) > 2) {
        hit = true;
        alive = true;
        saveBackup();
    } else {
        alive = false;
    }
}

// ---- Editing -------------------------------------------------------------------------------

void AnnObject::moveBy(AnnPoint p) {
    // The anchor follows the point, so each drag adds only the move since the last event.
    props_.q = props_.q + (p - anchor_);
    anchor_ = p;
}

void AnnObject::rotateFromHandle(int handle, AnnPoint p) {
    const std::vector<AnnPoint> handles = handlePoints();
    if (handle < 1 || handle > static_cast<int>(handles.size()) || !canRotate()) {
        return;
    }
    AnnAngle turn;
    // The point is taken into the current frame, so the turn is relative to the present angle; if
    // angleBetween fails, the angle stays.
    if (angleBetween(handles[handle - 1], toObject(props_.q, props_.angle, p), turn)) {
        props_.angle = props_.angle.plus(turn);
    }
}

void AnnObject::resizeFromHandle(int handle, AnnPoint p, bool shift) {
    std::vector<AnnPoint>& v = props_.vertices;
    if (handle < 1 || handle > 4 || v.size() != 4) {
        return;
    }
    const int c = handle - 1;
    const int opposite = (handle + 1) % 4;
    AnnPoint target = toObject(props_.q, props_.angle, p);
    if (shift) {
        target = snapToSquare(v[opposite], target);
    }
    const AnnPoint d = target - v[c];
    const AnnPoint old = v[c];
    for (int j = 0; j < 4; ++j) {
        if (j == opposite) {
            continue;
        }
        if (j == c) {
            v[j] = target;
            continue;
        }
        // Each neighbour shares one coordinate with the dragged corner and follows it on that
        // axis. Example: corners (−5,−3), (−5,3), (5,3), (5,−3) with handle 3 dragged to (9,5): d
        // = (4,2), giving (−5,−3), (−5,5), (9,5), (9,−3).
        if (v[j].x == old.x) {
            v[j].x += d.x;
        }
        if (v[j].y == old.y) {
            v[j].y += d.y;
        }
    }
    // Keeps the box centred on Q in its own frame.
    const AnnPoint half{d.x / 2, d.y / 2};
    for (AnnPoint& corner : v) {
        corner = corner - half;
    }
    // Q moves by half in the old frame while the corners shift by −half, so picture positions
    // stay; the example becomes (−7,−4), (−7,4), (7,4), (7,−4).
    props_.q = toPicture(props_.q, props_.angle, half);
}

}  // namespace lumo
