/*
 * Text objects hold their text in a four-corner box whose first corner is the text's top left,
 * sized from a text extent by setBox. Creation ends in place or cancelCreation. applyProperties
 * takes edited properties but keeps the geometry, zeroing the angle while the font is not scalable
 * and restoring it once a scalable font returns.
 */
#include "annotation/ann_text.h"

namespace lumo {

std::unique_ptr<AnnObject> AnnText::clone() const {
    return cloneFinished(*this);
}

bool AnnText::canRotate() const {
    return props_.font.outPrecision == kScalableFontPrecision;
}

void AnnText::draw(AnnPainter& dc) const {
    if (props_.vertices.size() != 4 || props_.text.empty()) {
        return;
    }
    AnnTextRun run;
    run.text = props_.text;
    run.font = props_.font;
    // Vertex 0 is the top left that setBox laid out.
    run.at = pictureVertex(0);
    run.angle = props_.angle;
    run.colour = props_.lineColour;
    run.opaque = props_.fill;
    run.background = props_.fillColour;
    dc.text(run);
}

int AnnText::hitShape(AnnPoint o, double t) const {
    const AnnBounds box = boundsOf(props_.vertices);
    return o.x >= box.left - t && o.x <= box.right + t && o.y >= box.top - t &&
                   o.y <= box.bottom + t
               ? ann_part::kInside
               : ann_part::kNone;
}

void AnnText::setBox(AnnPoint first, AnnSize extent) {
    // Corners in the order of a dragged box: first, down, diagonal, across (object frame, with
    // the first corner kept where it is on the picture).
    const AnnPoint corners[4] = {
        {0, 0}, {0, extent.height}, {extent.width, extent.height}, {extent.width, 0}};
    const AnnPoint centre{extent.width / 2, extent.height / 2};
    // The first corner is the frame origin, so it stays put on the picture; a 40 by 16 extent
    // gives vertices (−20,−8), (−20,8), (20,8), (20,−8).
    props_.q = toPicture(first, props_.angle, centre);
    props_.vertices.resize(4);
    for (int i = 0; i < 4; ++i) {
        props_.vertices[i] = corners[i] - centre;
    }
}

void AnnText::place(AnnPoint press, AnnSize extent) {
    creating = false;
    // An extent under 3 on both axes drops the object.
    if (extent.width < 3 && extent.height < 3) {
        alive = false;
        return;
    }
    props_.angle = {};
    setBox(press, extent);
    saveBackup();
    hit = true;
    alive = true;
}

void AnnText::cancelCreation() {
    creating = false;
    alive = false;
}

void AnnText::applyProperties(const AnnProperties& edited, AnnSize extent) {
    // The first corner is read before props_ is overwritten.
    const AnnPoint first = pictureVertex(0);
    const AnnAngle angle = props_.angle;
    const std::vector<AnnPoint> vertices = props_.vertices;
    const AnnPoint q = props_.q;
    props_ = edited;
    props_.angle = angle;
    props_.vertices = vertices;
    props_.q = q;
    if (props_.font.outPrecision != kScalableFontPrecision) {
        // Only the first switch to a non-scalable font saves the angle, so later edits do not
        // overwrite it with zero.
        if (!suspended_) {
            saved_ = props_.angle;
            props_.angle = {};
            suspended_ = true;
        }
    } else if (suspended_) {
        props_.angle = saved_;
        suspended_ = false;
    }
    // An extent under 3 on both axes keeps the old box.
    if (extent.width >= 3 || extent.height >= 3) {
        setBox(first, extent);
    }
}

}  // namespace lumo
