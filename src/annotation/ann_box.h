#pragma once

// The shapes held by four corners: rectangle and ellipse (and, through their own headers,
// text and the scale bar's object).

#include "annotation/ann_object.h"

namespace lumo {

class AnnRectangle : public AnnObject {
public:
    AnnRectangle() : AnnObject(AnnKind::Rectangle) { props_.vertices.resize(4); }
    std::unique_ptr<AnnObject> clone() const override;
    void draw(AnnPainter& dc) const override;
    double length() const override;

protected:
    explicit AnnRectangle(AnnKind kind) : AnnObject(kind) { props_.vertices.resize(4); }
};

class AnnEllipse : public AnnObject {
public:
    AnnEllipse() : AnnObject(AnnKind::Ellipse) { props_.vertices.resize(4); }
    std::unique_ptr<AnnObject> clone() const override;
    void draw(AnnPainter& dc) const override;
    std::vector<AnnPoint> outline() const override;
    double length() const override { return -1.0; }
};

// Common to clones: the copy is finished and unselected.
template <typename T>
std::unique_ptr<AnnObject> cloneFinished(const T& source) {
    auto copy = std::make_unique<T>(source);
    copy->creating = false;
    copy->selected = false;
    copy->hit = false;
    copy->mode = AnnEditMode::Normal;
    copy->grabbed = ann_part::kNone;
    copy->forgetFeedback();
    return copy;
}

}  // namespace lumo
