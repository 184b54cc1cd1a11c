#pragma once

#include <QPointF>

#include <optional>

#include "output/ui/pane_overlay.h"

namespace lumo {

class DisplayPane;

// The measuring line of a scale calibration: while measuring, a press on the still picture
// starts a new line (the earlier one goes) and the drag sets its end.
class MeasuringLineOverlay : public PaneOverlay {
public:
    // Registered with the pane, which must outlive its use (the pane is never told it went).
    explicit MeasuringLineOverlay(DisplayPane& pane);

    void start();
    // Ends measuring and removes the line; its length in picture pixels, empty without a line.
    std::optional<double> finish();
    bool measuring() const { return measuring_; }
    // The line drawn so far (picture pixels).
    std::optional<std::pair<QPointF, QPointF>> line() const;

    void paintOverlay(QPainter& painter, bool live) override;
    bool pressOverlay(QPointF picture) override;
    void moveOverlay(QPointF picture) override;
    void releaseOverlay(QPointF picture) override;

private:
    QPointF inPicture(QPointF p) const;

    DisplayPane& pane_;
    bool measuring_ = false;
    bool hasLine_ = false;
    bool drawing_ = false;
    QPointF from_;
    QPointF to_;
};

}  // namespace lumo
