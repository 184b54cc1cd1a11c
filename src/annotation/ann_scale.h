#pragma once

// The scale bar's object: two end points and the label written beside the bar. Its drawing
// belongs to the scale bar.

#include <string>

#include "annotation/ann_box.h"

namespace lumo {

class AnnScale : public AnnRectangle {
public:
    AnnScale() : AnnRectangle(AnnKind::Scale) {}
    std::unique_ptr<AnnObject> clone() const override { return cloneFinished(*this); }
    void draw(AnnPainter&) const override {}

    AnnPoint start;
    AnnPoint end;
    std::string label;
};

}  // namespace lumo
