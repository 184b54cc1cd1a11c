#pragma once

// A text box: its first corner is the text's top left, its size the text's extent in its font.
// Only text in a scalable font turns; a change to another font suspends the rotation and a
// later scalable font brings it back.

#include "annotation/ann_box.h"

namespace lumo {

class AnnText : public AnnRectangle {
public:
    AnnText() : AnnRectangle(AnnKind::Text) {}
    std::unique_ptr<AnnObject> clone() const override;
    void draw(AnnPainter& dc) const override;
    bool canRotate() const override;

    // Creation after the text dialog: the box at `press` sized to `extent`. An extent under 3
    // pixels both ways (an empty text) cancels the creation.
    void place(AnnPoint press, AnnSize extent);
    void cancelCreation();
    // The dialog's result for an existing text: new properties, the box resized to the text.
    void applyProperties(const AnnProperties& edited, AnnSize extent);

    bool rotationSuspended() const { return suspended_; }

protected:
    void beginCreate(AnnPainter&, AnnPoint) override {}
    void dragCreate(AnnPainter&, AnnPoint, bool) override {}
    void endCreate(AnnPainter&, AnnPoint) override {}
    void resizeFromHandle(int, AnnPoint, bool) override {}
    // The whole box picks the text, whatever its background.
    int hitShape(AnnPoint o, double t) const override;

private:
    void setBox(AnnPoint firstCorner, AnnSize extent);

    AnnAngle saved_;
    bool suspended_ = false;
};

}  // namespace lumo
