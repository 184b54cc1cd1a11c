/*
 * Helpers that draw a scale bar described by a ScaleBarGeometry and ScaleBarLayout, either live
 * through a QPainter or burned into an Image's pixels. paintScaleBar does the drawing in bar-local
 * coordinates centred on the bar. burnScaleBar finds the picture rectangle the bar can cover,
 * copies just that part into a QImage, paints there with the same routine and copies the pixels
 * back. Both use the label font from scaleBarFont, so on-screen and burned bars match.
 */
#include "output/ui/scale_bar_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "annotation/ui/qt_ann_painter.h"
#include "imaging/pixel_ops.h"

namespace lumo {
namespace {

QRect toQRect(const ScaleBarRect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace

QFont scaleBarFont(int labelHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    // A pixel size below 1 is not usable, so a zero or negative label height still yields a
    // 1-pixel font.
    font.setPixelSize(std::max(labelHeight, 1));
    return font;
}

int scaleBarLabelWidth(const ScaleBarGeometry& geometry) {
    return QFontMetrics(scaleBarFont(geometry.labelHeight))
        .horizontalAdvance(QString::fromStdString(geometry.label));
}

void paintScaleBar(QPainter& p, const ScaleBarGeometry& g, const ScaleBarLayout& layout,
                   QPointF centre) {
    if (!g.shown()) {
        return;
    }
    p.save();
    // Bar and ticks are whole-pixel rectangles and stay crisp without antialiasing; only the label
    // text is smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Everything below is drawn around the origin, so moving the origin to `centre` places the
    // whole bar; for a vertical bar the -90 rotation turns it to read bottom to top.
    p.translate(centre);
    if (g.vertical) {
        p.rotate(-90);
    }
    const QColor line = colourFromRef(g.lineColour);
    // Drawn first so that ticks, bar and label all land on top of the background.
    if (layout.background) {
        p.fillRect(toQRect(*layout.background), colourFromRef(g.backgroundColour));
    }
    for (const ScaleBarRect& tick : layout.ticks) {
        p.fillRect(toQRect(tick), line);
    }
    p.fillRect(toQRect(layout.bar), line);
    const QFont font = scaleBarFont(layout.labelHeight);
    p.setFont(font);
    p.setPen(line);
    const QString label = QString::fromStdString(g.label);
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(label);
    // Centred horizontally on the bar; the baseline is raised by the descent so the lowest
    // descender ends on labelBottom.
    p.drawText(QPointF(-width / 2.0, layout.labelBottom - fm.descent()), label);
    p.restore();
}

bool burnScaleBar(Image& picture, const ScaleBarGeometry& g, const ScaleBarLayout& layout,
                  QPointF centre) {
    if (!g.shown() || picture.isNull()) {
        return false;
    }
    // Only the part of the picture under the bar goes through a QImage and back.
    const ScaleBarRect ext = scaleBarExtent(layout, scaleBarLabelWidth(g));
    // The margin of half a label height plus 2 pixels lets text and antialiased edges that reach a
    // little past the computed extent still fall inside the copied region.
    const int pad = layout.labelHeight / 2 + 2;
    // Sentinels that the first mapped corner always replaces.
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    // Only two opposite corners are mapped; after the vertical rotation their order in x and y can
    // swap, which is why min and max are taken rather than using them as left/top and
    // right/bottom.
    for (const ScalePoint corner :
         {ScalePoint{double(ext.left - pad), double(ext.top - pad)},
          ScalePoint{double(ext.right + pad), double(ext.bottom + pad)}}) {
        const ScalePoint at = scaleBarToPicture(corner, {centre.x(), centre.y()}, g.vertical);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        top = std::min(top, at.y);
        bottom = std::max(bottom, at.y);
    }
    // Clamped to the picture, so a bar partly outside is drawn only where it overlaps; one wholly
    // outside gives an empty span and returns false below.
    const int x0 = std::clamp(static_cast<int>(std::floor(left)), 0, picture.width());
    const int y0 = std::clamp(static_cast<int>(std::floor(top)), 0, picture.height());
    const int x1 = std::clamp(static_cast<int>(std::ceil(right)), 0, picture.width());
    const int y1 = std::clamp(static_cast<int>(std::ceil(bottom)), 0, picture.height());
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    // The copy loops assume 3 bytes per pixel, so a Gray8 picture is replaced by a BGR24 copy
    // before any byte is read.
    if (picture.format() == PixelFormat::Gray8) {
        Image colour = toBgr24(picture);
        if (colour.isNull()) {
            return false;
        }
        picture = colour;
    }
    QImage region(x1 - x0, y1 - y0, QImage::Format_RGB888);
    if (region.isNull()) {
        return false;
    }
    // Bytes 0 and 2 are swapped both ways because the picture holds BGR while Format_RGB888 holds
    // RGB.
    const int rowBytes = (x1 - x0) * 3;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src = picture.row(y) + x0 * 3;
        std::uint8_t* dst = region.scanLine(y - y0);
        for (int i = 0; i < rowBytes; i += 3) {
            dst[i] = src[i + 2];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i];
        }
    }
    {
        // The painter lives in its own block so it finishes drawing before the region's bytes are
        // read back.
        QPainter p(&region);
        // The translation lets paintScaleBar keep working in full-picture coordinates while
        // drawing into the cut-out; e.g. with x0 = 300, a centre at x = 350 lands at region column
        // 50.
        p.translate(-x0, -y0);
        paintScaleBar(p, g, layout, centre);
    }
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src = region.constScanLine(y - y0);
        std::uint8_t* dst = picture.row(y) + x0 * 3;
        for (int i = 0; i < rowBytes; i += 3) {
            dst[i] = src[i + 2];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i];
        }
    }
    return true;
}

}  // namespace lumo
