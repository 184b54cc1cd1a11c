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

// Draws annotations into a picture-sized image without antialiasing. `zoom` is picture pixels
// per screen pixel: lines and the XOR-drawn feedback are at least that many pixels wide
// (rounded up), so on a picture shown reduced no line falls between the sampled pixels and
// vanishes, and a second feedback call erases the first exactly. What is saved is drawn at
// zoom 1, with the set widths; at 100% and above the screen shows the same pixels.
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
    int minimumWidth_;
    QPolygon poly_;  // reused
};

// Text extent without a target (the dialogs' new text).
AnnSize measureText(const FontRecord& font, const std::string& text);

}  // namespace lumo
