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

// Draws annotations into a picture-sized image without antialiasing (what is saved shows the
// same pixels as the screen). Feedback is XOR-drawn `zoom` pixels wide (rounded up), so it
// stays at least one screen pixel wide at any zoom and a second call erases it exactly.
class QtAnnPainter : public AnnPainter {
public:
    QtAnnPainter(QImage& target, double zoom);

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

    QPainter p_;
    int feedbackWidth_;
    QPolygon poly_;  // reused
};

// Text extent without a target (the dialogs' new text).
AnnSize measureText(const FontRecord& font, const std::string& text);

}  // namespace lumo
