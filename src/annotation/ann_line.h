#pragma once

// A straight line between two end points, with optional arrow heads; also the calibration's
// measuring line (line style 4), whose ends are marked with crosses.

#include "annotation/ann_object.h"

namespace lumo {

class AnnLine : public AnnObject {
public:
    AnnLine() : AnnObject(AnnKind::Line) { props_.vertices.resize(2); }
    std::unique_ptr<AnnObject> clone() const override;
    void draw(AnnPainter& dc) const override;
    void drawHandles(AnnPainter& dc) const override;
    bool outlineClosed() const override { return false; }
    double length() const override;

    // The measuring line marks its ends with crosses.
    bool crossHandles = false;

    // The filled strips drawn: the shaft and two per arrow head (picture pixels).
    std::vector<std::vector<AnnPoint>> strips() const;

protected:
    AnnPoint snapDrag(AnnPoint p, bool shift) const override;
    void setFromDrag(AnnPoint p) override;
    void resizeFromHandle(int handle, AnnPoint p, bool shift) override;
    int hitShape(AnnPoint o, double t) const override;
};

}  // namespace lumo
