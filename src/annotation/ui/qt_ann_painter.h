#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include "annotation/ann_painter.h"

namespace lumo {

// The Qt font of a font record: the face, a pixel size from the height, weight and style.
QFont fontFromRecord(const FontRecord& font);
QColor colourFromRef(AnnColour colour);
AnnColour refFromColour(const QColor& colour);

// Where picture pixels land on the target: target = offset + picture × scale. The identity
// draws into the picture itself (the save); the screen maps them into the pane.
struct AnnTargetMap {
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// Draws annotations without antialiasing. Points go to the target pixel under the picture
// pixel's centre and line widths scale, but never below one target pixel: a reduced view
// shows every thin side whole. Feedback is XOR-drawn one target pixel wide, so a second call
// erases it exactly. A null target takes the calls and draws nothing.
class QtAnnPainter : public AnnPainter {
public:
    // Nothing is drawn outside `clip` (target pixels) unless it is null.
    explicit QtAnnPainter(QImage& target, AnnTargetMap map = {}, const QRect& clip = QRect());

    void fillPolygon(const std::vector<AnnPoint>& points, AnnColour colour) override;
    void polygon(const std::vector<AnnPoint>& points, int width, AnnColour line, bool filled,
                 AnnColour fill) override;
    void polyline(const std::vector<AnnPoint>& points, int width, AnnColour line) override;
    void text(const AnnTextRun& run) override;
    AnnSize textExtent(const FontRecord& font, const std::string& text) override;
    void invertOutline(const std::vector<AnnPoint>& points, bool closed, bool dotted) override;
    void invertSquare(AnnPoint centre, int half) override;
    void invertCross(AnnPoint centre, int half) override;

private:
    void beginInvert(bool dotted);
    void endInvert();
    QPoint map(AnnPoint p) const;
    const QPolygon& mapAll(const std::vector<AnnPoint>& points);
    int penWidth(int width) const;

    QPainter p_;
    AnnTargetMap map_;
    QPolygon poly_;  // reused
};

// Text extent without a target (the dialogs' new text).
AnnSize measureText(const FontRecord& font, const std::string& text);

}  // namespace lumo
