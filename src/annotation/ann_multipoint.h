#pragma once

// Shapes with a variable number of vertices: polygon (closed, created by clicks), polyline
// (open, created by clicks) and the free-hand line (one vertex per mouse move).

#include "annotation/ann_object.h"

namespace lumo {

class AnnMultiPoint : public AnnObject {
public:
    // kind: Polygon, Polyline or Free.
    explicit AnnMultiPoint(AnnKind kind) : AnnObject(kind) {}
    std::unique_ptr<AnnObject> clone() const override;
    void draw(AnnPainter& dc) const override;
    bool outlineClosed() const override { return kind_ == AnnKind::Polygon; }
    double length() const override;
    int deleteVertex() override;

    void mouseHover(AnnPainter& dc, AnnPoint p) override;
    void mouseDoubleClick(AnnPainter& dc, AnnPoint p) override;
    void drawCreationFeedback(AnnPainter& dc) override;
    void forgetFeedback() override;

    // The vertex a reshape moves (-1: none).
    int movingVertex() const { return moving_; }

protected:
    void beginCreate(AnnPainter& dc, AnnPoint p) override;
    void dragCreate(AnnPainter& dc, AnnPoint p, bool shift) override;
    void endCreate(AnnPainter& dc, AnnPoint p) override;
    std::vector<AnnPoint> handlePoints() const override;
    int hitShape(AnnPoint o, double t) const override;
    void resizeFromHandle(int handle, AnnPoint p, bool shift) override;
    void beginReshape(int part, AnnPoint p) override;
    void moveVertex(AnnPoint p) override;

private:
    void addVertex(AnnPoint p);
    void finishCreation();
    void toggleHover(AnnPainter& dc);
    std::size_t minimumVertices() const { return kind_ == AnnKind::Polygon ? 3 : 2; }

    bool firstPlaced_ = false;
    AnnPoint firstPosition_;
    mutable int segmentHit_ = -1;
    mutable int vertexHit_ = -1;
    int moving_ = -1;
    AnnPoint lastFree_;
    bool hoverShown_ = false;
    AnnPoint hoverEnd_;
};

}  // namespace lumo
