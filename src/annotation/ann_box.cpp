/*
 * Draws rectangle and ellipse annotations and makes their finished copies through cloneFinished.
 * The rectangle passes its picture-space vertices as one polygon. The ellipse takes the bounding
 * box of its four object-frame corners, builds the outline around that box's centre, then rotates
 * and shifts each point into the picture.
 */
#include "annotation/ann_box.h"

#include <cstdlib>

namespace lumo {

std::unique_ptr<AnnObject> AnnRectangle::clone() const {
    return cloneFinished(*this);
}

void AnnRectangle::draw(AnnPainter& dc) const {
    dc.polygon(pictureVertices(), props_.lineWidth, props_.lineColour, props_.fill,
               props_.fillColour);
}

double AnnRectangle::length() const {
    const auto& v = props_.vertices;
    // Adds the width and height between corners 0 and 2: corners (0,0) and (30,40) give 70. Fewer
    // than three vertices give 0.
    return v.size() < 3 ? 0.0 : std::abs(v[2].x - v[0].x) + std::abs(v[2].y - v[0].y);
}

std::unique_ptr<AnnObject> AnnEllipse::clone() const {
    return cloneFinished(*this);
}

std::vector<AnnPoint> AnnEllipse::outline() const {
    const auto& v = props_.vertices;
    if (v.size() != 4) {
        return {};
    }
    const AnnBounds box = boundsOf(v);
    const AnnPoint centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    std::vector<AnnPoint> points = ellipsePoints(box.width() / 2.0, box.height() / 2.0);
    for (AnnPoint& p : points) {
        p = toPicture(props_.q, props_.angle, p + centre);
    }
    return points;
}

void AnnEllipse::draw(AnnPainter& dc) const {
    const std::vector<AnnPoint> points = outline();
    if (!points.empty()) {
        dc.polygon(points, props_.lineWidth, props_.lineColour, props_.fill, props_.fillColour);
    }
}

}  // namespace lumo
