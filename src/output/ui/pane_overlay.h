#pragma once

#include <QPointF>

class QPainter;

namespace lumo {

// Something drawn over a display pane's picture that may take the pointer before the view
// does (the scale bar, the measuring line). Positions are the picture's pixels; the painter is
// already transformed to them.
class PaneOverlay {
public:
    virtual ~PaneOverlay() = default;
    virtual void paintOverlay(QPainter& painter, bool live) = 0;
    // True when the overlay takes this left press and the moves and release that follow.
    virtual bool pressOverlay(QPointF picture) = 0;
    virtual void moveOverlay(QPointF picture) = 0;
    virtual void releaseOverlay(QPointF picture) = 0;
};

}  // namespace lumo
