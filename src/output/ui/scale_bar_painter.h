#pragma once

#include <QFont>
#include <QPointF>

#include "annotation/scale_bar_geometry.h"
#include "imaging/image.h"

class QPainter;

namespace lumo {

// The label font of a bar: "Arial" (or what stands in for it), `labelHeight` pixels high.
QFont scaleBarFont(int labelHeight);
int scaleBarLabelWidth(const ScaleBarGeometry& geometry);

// Paints the bar centred on `centre` (picture pixels; the painter is in picture pixels).
void paintScaleBar(QPainter& painter, const ScaleBarGeometry& geometry,
                   const ScaleBarLayout& layout, QPointF centre);

// Draws the bar into the picture itself (a Gray8 picture becomes BGR24 first); false when the
// bar is not shown or lies wholly outside. Safe on any thread.
bool burnScaleBar(Image& picture, const ScaleBarGeometry& geometry, const ScaleBarLayout& layout,
                  QPointF centre);

}  // namespace lumo
