/*
 * Lets the user draw one straight line on a still picture while measuring is on. The pane forwards
 * presses, moves and releases in picture pixels; a press clamps its point into the picture and
 * starts a fresh line, moves drag its end, and the release fixes it. finish returns the length and
 * clears everything, and the line is painted only on still panes.
 */
#include "output/ui/measuring_line_overlay.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "output/ui/display_pane.h"

namespace lumo {

MeasuringLineOverlay::MeasuringLineOverlay(DisplayPane& pane) : pane_(pane) {
    // Registration is the only link; the pane must outlive the overlay.
    pane.addOverlay(this);
}

void MeasuringLineOverlay::start() {
    measuring_ = true;
    hasLine_ = false;
    drawing_ = false;
    pane_.update();
}

std::optional<double> MeasuringLineOverlay::finish() {
    std::optional<double> length;
    if (hasLine_) {
        // Euclidean length in picture pixels: from (0, 0) to (3, 4) gives 5.
        length = std::hypot(to_.x() - from_.x(), to_.y() - from_.y());
    }
    measuring_ = false;
    hasLine_ = false;
    drawing_ = false;
    pane_.update();
    return length;
}

std::optional<std::pair<QPointF, QPointF>> MeasuringLineOverlay::line() const {
    if (!hasLine_) {
        return std::nullopt;
    }
    return std::make_pair(from_, to_);
}

void MeasuringLineOverlay::paintOverlay(QPainter& p, bool live) {
    // Live panes never show the line, matching pressOverlay, which refuses live panes.
    if (!measuring_ || !hasLine_ || live) {
        return;
    }
    // Inverting, so the line shows on any picture; three screen pixels wide at every zoom, with
    // crosses at its ends.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // XOR inverts what lies under the line, so white still shows on a white picture.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 3);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawLine(from_, to_);
    QPen cross(Qt::white, 1, Qt::DotLine);
    cross.setCosmetic(true);
    p.setPen(cross);
    // m11 is the horizontal scale from picture to screen, so 8 screen pixels become 8 / m11
    // picture pixels: at 200 % that is 4, still 8 on screen. The floor keeps a zero scale from
    // dividing by zero.
    const double half = 8.0 / std::max(p.transform().m11(), 1e-6);
    for (const QPointF& end : {from_, to_}) {
        p.drawLine(end + QPointF(-half, -half), end + QPointF(half, half));
        p.drawLine(end + QPointF(-half, half), end + QPointF(half, -half));
    }
    p.restore();
}

QPointF MeasuringLineOverlay::inPicture(QPointF p) const {
    const ViewGeometry& g = pane_.view().geometry();
    return {std::clamp(p.x(), 0.0, static_cast<double>(g.imageWidth())),
            std::clamp(p.y(), 0.0, static_cast<double>(g.imageHeight()))};
}

bool MeasuringLineOverlay::pressOverlay(QPointF picture) {
    // Declining lets the view handle the press itself, for instance to pan.
    if (!measuring_ || pane_.view().isLiveRole() || !pane_.view().geometry().hasImage()) {
        return false;
    }
    picture = inPicture(picture);
    from_ = picture;
    to_ = picture;
    hasLine_ = true;
    drawing_ = true;
    return true;
}

void MeasuringLineOverlay::moveOverlay(QPointF picture) {
    if (drawing_) {
        to_ = inPicture(picture);
    }
}

void MeasuringLineOverlay::releaseOverlay(QPointF picture) {
    // The release point is taken as the final end before dragging stops.
    moveOverlay(picture);
    drawing_ = false;
}

}  // namespace lumo
