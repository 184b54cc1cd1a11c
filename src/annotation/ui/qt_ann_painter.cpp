/*
 * Converts font and colour records to Qt values and draws annotations onto a QImage through one
 * QPainter with antialiasing off. Each drawing call maps picture coordinates through the target
 * map into a reused polygon buffer, and returns at once when the painter never began because the
 * image was null. Each invert call switches the painter to XOR, draws white and then restores
 * normal composition, so later fills and lines draw normally. Text is measured with the same flags
 * and oversized layout rectangle whether or not a target exists, so measured and drawn boxes
 * agree.
 */
#include "annotation/ui/qt_ann_painter.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumo {

QFont fontFromRecord(const FontRecord& record) {
    QFont font(QString::fromStdString(record.face));
    // Height 0 means 12 pixels; a negative height uses its magnitude (-15 gives 15), and the size
    // never falls below one pixel.
    font.setPixelSize(record.height == 0 ? 12 : std::max(1, std::abs(record.height)));
    // Weight 0 means 400, and every weight is clamped into 100-900 before the cast to
    // QFont::Weight.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(record.weight == 0 ? 400 : record.weight, 100, 900)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    // Picture pixels must not depend on the screen's subpixel order.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

// Red is the low byte, green the next and blue the third; the top byte is ignored, so 0x0000FF00
// gives (0, 255, 0).
QColor colourFromRef(AnnColour c) {
    return QColor(static_cast<int>(c & 0xff), static_cast<int>((c >> 8) & 0xff),
                  static_cast<int>((c >> 16) & 0xff));
}

// Inverse of colourFromRef; the top byte is always zero, so any alpha of the QColor is dropped.
AnnColour refFromColour(const QColor& c) {
    return static_cast<AnnColour>(c.red()) | (static_cast<AnnColour>(c.green()) << 8) |
           (static_cast<AnnColour>(c.blue()) << 16);
}

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop;

QString qText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

AnnSize measureText(const FontRecord& font, const std::string& text) {
    if (text.empty()) {
        return {0, 0};
    }
    const QFontMetrics fm(fontFromRecord(font));
    // A layout rectangle of 2^20 pixels each way leaves room for any text, so the result is the
    // text's own size, with every line of multi-line text counted.
    const QRect r = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), kTextFlags, qText(text));
    return {r.width(), r.height()};
}

QtAnnPainter::QtAnnPainter(QImage& target, AnnTargetMap map, const QRect& clip) : map_(map) {
    // With a null image the painter is never begun, so isActive stays false and each drawing call
    // returns without drawing.
    if (target.isNull()) {
        return;
    }
    p_.begin(&target);
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, false);
    // A null clip rectangle means no clipping at all.
    if (!clip.isNull()) {
        p_.setClipRect(clip);
    }
}

namespace {

// Free-hand lines map thousands of points per redraw; the library call of std::floor shows.
int floorToInt(double v) {
    // The cast truncates towards zero; subtracting one for negative non-integers turns that into
    // floor, so -2.5 gives -2 and then -3, while -3.0 stays -3.
    const int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}

}  // namespace

// Maps the picture pixel's centre (p + 0.5) and floors, so at scale 2 with no offset, pixel 3
// lands on target pixel 7.
QPoint QtAnnPainter::map(AnnPoint p) const {
    return {floorToInt(map_.dx + (p.x + 0.5) * map_.scale),
            floorToInt(map_.dy + (p.y + 0.5) * map_.scale)};
}

const QPolygon& QtAnnPainter::mapAll(const std::vector<AnnPoint>& points) {
    // The buffer keeps its storage between calls, and the returned reference is only valid until
    // the next mapAll.
    poly_.resize(static_cast<qsizetype>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        poly_[static_cast<qsizetype>(i)] = map(points[i]);
    }
    return poly_;
}

int QtAnnPainter::penWidth(int width) const {
    // Widths scale with the map but never drop below one: width 1 at scale 0.25 rounds to 0 and is
    // raised to 1.
    return std::max(1, static_cast<int>(std::lround(width * map_.scale)));
}

void QtAnnPainter::fillPolygon(const std::vector<AnnPoint>& points, AnnColour colour) {
    if (!p_.isActive()) {
        return;
    }
    const QColor c = colourFromRef(colour);
    // The outline keeps a one-pixel strip (a thin line) from vanishing between pixel centres.
    p_.setPen(QPen(c, 1));
    p_.setBrush(c);
    p_.drawPolygon(mapAll(points));
}

void QtAnnPainter::polygon(const std::vector<AnnPoint>& points, int width, AnnColour line,
                           bool filled, AnnColour fill) {
    if (!p_.isActive()) {
        return;
    }
    p_.setPen(
        QPen(colourFromRef(line), penWidth(width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p_.setBrush(filled ? QBrush(colourFromRef(fill)) : QBrush(Qt::NoBrush));
    p_.drawPolygon(mapAll(points));
}

void QtAnnPainter::polyline(const std::vector<AnnPoint>& points, int width, AnnColour line) {
    if (!p_.isActive()) {
        return;
    }
    p_.setPen(
        QPen(colourFromRef(line), penWidth(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(mapAll(points));
}

void QtAnnPainter::text(const AnnTextRun& run) {
    if (!p_.isActive()) {
        return;
    }
    const QFont font = fontFromRecord(run.font);
    const QString text = qText(run.text);
    // The painter translates to the mapped anchor, then scales, then rotates, so the text turns
    // about its anchor and its box is laid out in unscaled picture pixels; unlike map, the anchor
    // uses the pixel's corner, not its centre.
    p_.save();
    // The glyphs are laid out in picture pixels and scaled with the box.
    p_.translate(map_.dx + run.at.x * map_.scale, map_.dy + run.at.y * map_.scale);
    p_.scale(map_.scale, map_.scale);
    // atan2 of the run's sine and cosine gives the angle in radians, converted to the degrees
    // rotate expects.
    p_.rotate(std::atan2(run.angle.sin, run.angle.cos) * 180.0 / std::numbers::pi);
    p_.setFont(font);
    const QRect box =
        QFontMetrics(font).boundingRect(QRect(0, 0, 1 << 20, 1 << 20), kTextFlags, text);
    // The opaque background fills exactly the box that drawText then uses.
    if (run.opaque) {
        p_.fillRect(box, colourFromRef(run.background));
    }
    p_.setPen(colourFromRef(run.colour));
    p_.drawText(box, kTextFlags, text);
    // Restoring undoes the transform, font and pen set above, so later calls map points as before.
    p_.restore();
}

AnnSize QtAnnPainter::textExtent(const FontRecord& font, const std::string& text) {
    return measureText(font, text);
}

void QtAnnPainter::beginInvert(bool dotted) {
    // XOR with white inverts every bit of the target pixel, so drawing the same shape twice gives
    // the original pixels back.
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p_.setPen(QPen(Qt::white, 1, dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p_.setBrush(Qt::NoBrush);
}

void QtAnnPainter::endInvert() {
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtAnnPainter::invertOutline(const std::vector<AnnPoint>& points, bool closed, bool dotted) {
    // An empty outline returns before the composition mode is touched.
    if (points.empty() || !p_.isActive()) {
        return;
    }
    beginInvert(dotted);
    if (closed) {
        p_.drawPolygon(mapAll(points));
    } else {
        p_.drawPolyline(mapAll(points));
    }
    endInvert();
}

void QtAnnPainter::invertSquare(AnnPoint c, int half) {
    if (!p_.isActive()) {
        return;
    }
    // Corners, not centres: the square covers its picture pixels.
    auto edge = [](double offset, double scale, int at) { return floorToInt(offset + at * scale); };
    // edge maps a pixel corner without the 0.5: at scale 2, centre 5 and half 1 give left 8 and
    // right 12, a square four target pixels wide over picture pixels 4 and 5.
    const int left = edge(map_.dx, map_.scale, c.x - half);
    const int top = edge(map_.dy, map_.scale, c.y - half);
    // At least one target pixel each way, even when a small scale maps both edges to the same
    // pixel.
    const int right = std::max(left + 1, edge(map_.dx, map_.scale, c.x + half));
    const int bottom = std::max(top + 1, edge(map_.dy, map_.scale, c.y + half));
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A QRect built from two points includes both corners, hence right - 1 and bottom - 1.
    p_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::white);
    endInvert();
}

void QtAnnPainter::invertCross(AnnPoint c, int half) {
    if (!p_.isActive()) {
        return;
    }
    // Both diagonals run between mapped pixel centres, drawn dotted.
    beginInvert(true);
    p_.drawLine(map({c.x - half, c.y - half}), map({c.x + half, c.y + half}));
    p_.drawLine(map({c.x - half, c.y + half}), map({c.x + half, c.y - half}));
    endInvert();
}

}  // namespace lumo
