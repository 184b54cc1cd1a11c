/*
 * Turns a scale record into a bar that can be drawn. scaleBarGeometry scales the record's
 * Fine-pixel length and width to the shown picture, layoutScaleBar turns that geometry into
 * rectangles in bar-local coordinates, and scaleBarExtent, the point transforms and scaleBarHit
 * use the layout for hit tests. The layout itself is always horizontal; vertical bars differ only
 * in the point transforms.
 */
#include "annotation/scale_bar_geometry.h"

#include <algorithm>
#include <cmath>

#include "annotation/pixel_size.h"
#include "annotation/scale_calibration.h"

namespace lumo {

double scalePictureFactor(ScalePicture picture, double r) {
    switch (picture) {
        case ScalePicture::Live:
            return 1.0 / 6.0;
        case ScalePicture::Fine:
            return r;
        case ScalePicture::Quick:
            return r / 3.0;
    }
    // Reached only for a value outside the enum. A factor of 0 then fails the m > 0 test, so no
    // bar is shown.
    return 0.0;
}

std::string scaleBarLabel(const ScaleRecord& record) {
    return scaleDecimalText(record.barLength) + lengthUnitName(record.barLengthUnit);
}

ScaleBarGeometry scaleBarGeometry(const ScaleRecord& record, ScalePicture picture, double r,
                                  int pictureHeight) {
    ScaleBarGeometry g;
    // The pixel length is derived again rather than taken from the record: a setting file may
    // hold any number there.
    const int length = scaleBarPixels(record);
    const int width = record.barWidth;
    const double m = scalePictureFactor(picture, r);
    if (record.method == 3 || length <= 0 || width <= 0 || width > kMaxScaleBarPixels ||
        !(m > 0.0) || m > 1.0) {
        return g;
    }
    // Example: a 600-pixel bar, 10 pixels wide, on a Quick still with r 0.5. Then m is 1/6, a =
    // round(50) = 50 and b = round(0.83) = 1.
    g.halfLength = scaleRoundHalfUp(m * length / 2.0);
    g.halfWidth = scaleRoundHalfUp(m * width / 2.0);
    // The label is half of a tall, at most a tenth of the picture height, and never under 9. With
    // a 50 and a height of 480 it is min(25, 48) = 25.
    g.labelHeight = std::max(std::min(g.halfLength / 2, pictureHeight / 10), 9);
    g.vertical = record.direction == 1;
    g.label = scaleBarLabel(record);
    g.lineColour = record.lineColour;
    g.backgroundColour = record.backgroundColour;
    g.background = record.backgroundOn != 0;
    g.divisions = record.divisions;
    return g;
}

int scaleTickHalfThickness(int barLength) {
    // Bars of 20 pixels or less get e = 0, and layoutScaleBar then draws no ticks at all.
    if (barLength <= 20) {
        return 0;
    }
    if (barLength <= 50) {
        return 1;
    }
    if (barLength <= 100) {
        return 2;
    }
    if (barLength <= 500) {
        return 3;
    }
    if (barLength <= 1000) {
        return 5;
    }
    if (barLength <= 2000) {
        return 8;
    }
    return 10;
}

ScaleBarLayout layoutScaleBar(const ScaleBarGeometry& g) {
    ScaleBarLayout out;
    const int a = g.halfLength;
    const int b = g.halfWidth;
    const int e = scaleTickHalfThickness(2 * a);
    // With b = 1, the end ticks reach 2 above and below the bar, the centre tick 2 and the minor
    // ticks 1.
    const int endHalf = static_cast<int>(std::floor(1.2 * b + 1));
    const int centreHalf = b + 1;
    const int minorHalf = static_cast<int>(std::floor(0.8 * b + 1));
    auto tick = [&](double at, int half) {
        const int x = scaleRoundHalfUp(at);
        if (e > 0) {
            // Each tick is 2e wide, centred on x, and spans -half to half across the bar.
            out.ticks.push_back({x - e, -half, x + e, half});
        }
    };
    const double da = a;
    switch (g.divisions) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 10:
            tick(-da, endHalf);
            tick(da, endHalf);
            break;
        default:
            break;  // 0 and anything a record may hold besides the offered choices
    }
    if (g.divisions == 2 || g.divisions == 4 || g.divisions == 10) {
        tick(0, centreHalf);
    }
    if (g.divisions == 4) {
        tick(-da / 2, minorHalf);
        tick(da / 2, minorHalf);
    } else if (g.divisions == 5) {
        for (int k = 1; k <= 4; ++k) {
            // Five divisions put ticks at -a + 2a·k/5; with a = 50 these are -30, -10, 10 and 30.
            tick(-da + 2 * da / 5 * k, minorHalf);
        }
    } else if (g.divisions == 10) {
        for (int k = 1; k <= 4; ++k) {
            // Ten divisions add ±a·k/5; with a = 50 these are ±10, ±20, ±30 and ±40, next to the
            // centre tick.
            tick(-2 * da / 10 * k, minorHalf);
            tick(2 * da / 10 * k, minorHalf);
        }
    }
    // A bar thinner than a pixel on the shown picture is still drawn one pixel thick.
    const int barTop = -(b / 2);
    out.bar = {-a, barTop, a, barTop + std::max(b, 1)};
    out.labelHeight = g.labelHeight;
    out.labelBottom = barTop - endHalf / 2;
    if (g.background) {
        // Longer bars lift the background higher above the bar for the label. The box reaches 2e
        // beyond each end of the bar and down to the lower of the end ticks and the bar.
        const double lift = 2 * a <= 500 ? 1.5 : 2 * a <= 1500 ? 2.0 : 2.5;
        out.background = ScaleBarRect{-a - 2 * e, barTop - scaleRoundHalfUp(lift * g.labelHeight),
                                      a + 2 * e, std::max(endHalf, out.bar.bottom)};
    }
    return out;
}

ScaleBarRect scaleBarExtent(const ScaleBarLayout& layout, int labelWidth) {
    ScaleBarRect r = layout.bar;
    auto unite = [&r](const ScaleBarRect& o) {
        r.left = std::min(r.left, o.left);
        r.top = std::min(r.top, o.top);
        r.right = std::max(r.right, o.right);
        r.bottom = std::max(r.bottom, o.bottom);
    };
    if (layout.background) {
        unite(*layout.background);
    }
    for (const ScaleBarRect& t : layout.ticks) {
        unite(t);
    }
    // A negative label width counts as 0. The label's box is one pixel wider on each side than
    // half its width.
    const int half = std::max(labelWidth, 0) / 2 + 1;
    unite({-half, layout.labelBottom - layout.labelHeight, half, layout.labelBottom});
    return r;
}

ScalePoint scaleBarToPicture(ScalePoint local, ScalePoint centre, bool vertical) {
    if (!vertical) {
        return {centre.x + local.x, centre.y + local.y};
    }
    // In a vertical bar, local x grows upwards in the picture. scaleBarFromPicture undoes this
    // exactly.
    return {centre.x + local.y, centre.y - local.x};
}

ScalePoint scaleBarFromPicture(ScalePoint picture, ScalePoint centre, bool vertical) {
    if (!vertical) {
        return {picture.x - centre.x, picture.y - centre.y};
    }
    return {centre.y - picture.y, picture.x - centre.x};
}

bool scaleBarHit(const ScaleBarLayout& layout, int labelWidth, bool vertical, ScalePoint centre,
                 ScalePoint picture) {
    const ScaleBarRect r = scaleBarExtent(layout, labelWidth);
    const ScalePoint p = scaleBarFromPicture(picture, centre, vertical);
    // This is a half-open test, because right and bottom of every rectangle are exclusive.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace lumo
