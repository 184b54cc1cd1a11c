/*
 * Creates, copies and crops Image bitmaps whose pixel blocks come from PicturePool. create and
 * clone go through allocate, which checks the size caps and computes the stride. Dimensions are
 * set only once the pool returns memory, so a failure leaves a null Image with zero sides.
 */
#include "imaging/image.h"

#include <algorithm>
#include <cstring>

#include "imaging/picture_pool.h"

namespace lumo {

std::int64_t Image::strideFor(int width, PixelFormat format) {
    if (width <= 0 || width > kMaxSide) {
        return 0;
    }
    const std::int64_t bits = static_cast<std::int64_t>(bitsPerPixel(format)) * width;
    // Each row is rounded up to 32 bits. Width 5 in BGR24 is 120 bits, which makes 16 bytes; in
    // Gray8 it is 40 bits, which makes 8 bytes.
    return ((bits + 31) / 32) * 4;
}

bool Image::sizeAcceptable(std::int64_t width, std::int64_t height, PixelFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return false;
    }
    (void)format;  // the pixel cap bounds every format: a row is at most 3 * width + 3 bytes
    // Both sides are at most 65535, so the product fits in 64 bits. 16384 x 16384 equals the cap
    // exactly and is accepted.
    return width * height <= kMaxPixels;
}

Image Image::create(int width, int height, PixelFormat format) {
    return allocate(width, height, format, true);
}

Image Image::allocate(int width, int height, PixelFormat format, bool zeroed) {
    Image image;
    if (!sizeAcceptable(width, height, format)) {
        return image;
    }
    const std::int64_t stride = strideFor(width, format);
    const auto bytes = static_cast<std::size_t>(stride * height);
    // A null block from the pool leaves the Image null, with width, height and stride still 0.
    image.pixels_ = PicturePool::take(bytes, zeroed);
    if (!image.pixels_) {
        return image;
    }
    image.width_ = width;
    image.height_ = height;
    image.stride_ = static_cast<int>(stride);
    image.format_ = format;
    return image;
}

Image Image::clone() const {
    if (isNull()) {
        return {};
    }
    // Every byte is copied over, padding included: no fill first.
    Image copy = allocate(width_, height_, format_, false);
    if (!copy.isNull()) {
        // byteSize includes row padding, so the copy matches the source byte for byte.
        std::memcpy(copy.bits(), bits(), byteSize());
    }
    return copy;
}

Image Image::crop(int left, int top, int width, int height) const {
    if (isNull() || width <= 0 || height <= 0) {
        return {};
    }
    // Bounds are worked out in 64 bits so that left + width cannot overflow. On a 100x50 picture,
    // crop(-10, 40, 30, 30) gives x 0-20 and y 40-50, a 20x10 part.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(left) + width, width_);
    const std::int64_t y1 =
        std::min<std::int64_t>(static_cast<std::int64_t>(top) + height, height_);
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    Image part = create(static_cast<int>(x1 - x0), static_cast<int>(y1 - y0), format_);
    if (part.isNull()) {
        return part;
    }
    const int bpp = bytesPerPixel();
    const auto rowBytes = static_cast<std::size_t>(part.width_) * bpp;
    for (int y = 0; y < part.height_; ++y) {
        // row() maps top-down picture rows to bottom-up memory. Only width * bpp bytes are copied
        // per row; the padding stays zero from create.
        std::memcpy(part.row(y), row(static_cast<int>(y0) + y) + x0 * bpp, rowBytes);
    }
    return part;
}

}  // namespace lumo
