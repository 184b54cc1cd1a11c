#pragma once

#include <QImage>

#include "imaging/image.h"

namespace lumo {

// Top-down QImage copy of a picture for painting (BGR888 or Grayscale8); null for a null Image.
QImage toQImage(const Image& image);

// Picture from a QImage of any format (converted to BGR24, or Gray8 for grey formats).
Image fromQImage(const QImage& image);

}  // namespace lumo
