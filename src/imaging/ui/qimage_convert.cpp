/*
 * Copies pixels between Image and QImage row by row, since the two may pad their rows differently;
 * only width × bytes per pixel of each row is copied.
 */
#include "imaging/ui/qimage_convert.h"

#include <algorithm>
#include <cstring>

namespace lumo {

QImage toQImage(const Image& image) {
    if (image.isNull()) {
        return {};
    }
    const bool gray = image.format() == PixelFormat::Gray8;
    // QImage's BGR888 keeps the same byte order as BGR24, so rows copy unchanged.
    QImage out(image.width(), image.height(),
               gray ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    // A null QImage here means its allocation failed; it is returned as is.
    if (out.isNull()) {
        return out;
    }
    const auto rowBytes = static_cast<std::size_t>(image.width()) * image.bytesPerPixel();
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out.scanLine(y), image.row(y), rowBytes);
    }
    return out;
}

Image fromQImage(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    // A 1-bit Mono picture becomes BGR24 even when isGrayscale reports it grey; other grey
    // pictures become Gray8.
    const bool gray = image.isGrayscale() && image.format() != QImage::Format_Mono;
    const QImage src =
        image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    Image out =
        Image::create(src.width(), src.height(), gray ? PixelFormat::Gray8 : PixelFormat::BGR24);
    if (out.isNull()) {
        return out;
    }
    const auto rowBytes = static_cast<std::size_t>(out.width()) * out.bytesPerPixel();
    for (int y = 0; y < out.height(); ++y) {
        std::memcpy(out.row(y), src.constScanLine(y), rowBytes);
    }
    return out;
}

}  // namespace lumo
