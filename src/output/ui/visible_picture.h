#pragma once

// The part of a picture a view shows and where it lands on the pane, and its paint: the pane
// and the annotation bitmap over it scale the picture the same way, so it does not shift when
// the first annotation appears.

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include "output/view_geometry.h"

namespace lumo {

struct VisiblePicture {
    QRectF source;  // picture pixels
    QRectF target;  // pane pixels
};

inline VisiblePicture visiblePicture(const ViewGeometry& view) {
    const ViewRectF src = view.visibleSource();
    const ViewPointF a = view.imageToPane({src.left, src.top});
    const ViewPointF b = view.imageToPane({src.right(), src.bottom()});
    return {QRectF(src.left, src.top, src.width, src.height),
            QRectF(a.x, a.y, b.x - a.x, b.y - a.y)};
}

// Only the visible part is scaled and drawn; the rest of `area` gets `face`.
inline void paintVisiblePicture(QPainter& p, const QRect& area, const QBrush& face,
                                const QImage& picture, const VisiblePicture& shown) {
    if (!shown.target.contains(QRectF(area))) {
        p.fillRect(area, face);
    }
    p.drawImage(shown.target, picture, shown.source);
}

}  // namespace lumo
