/*
 * Converts between Gray8 and BGR24 pictures and makes reduced BGR24 previews. Each function
 * returns a null Image when the source is null or the new picture cannot be created. The format
 * conversions return the source itself when it already has the target format. Any picture that is
 * not Gray8 is read as three bytes per pixel.
 */
#include "imaging/pixel_ops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumo {

bool isGreyPicture(const Image& image) {
    // A null picture is not grey, and a Gray8 one always is. Any other picture is scanned until
    // the first pixel whose channels differ.
    if (image.isNull() || image.format() == PixelFormat::Gray8) {
        return !image.isNull();
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.memRow(y);
        for (int x = 0; x < image.width(); ++x, p += 3) {
            if (p[0] != p[1] || p[1] != p[2]) {
                return false;
            }
        }
    }
    return true;
}

Image toGray8(const Image& image) {
    if (image.isNull() || image.format() == PixelFormat::Gray8) {
        return image;
    }
    Image grey = Image::create(image.width(), image.height(), PixelFormat::Gray8);
    if (grey.isNull()) {
        return grey;
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.memRow(y);
        std::uint8_t* dst = grey.memRow(y);
        for (int x = 0; x < image.width(); ++x) {
            // Only the blue byte is copied, so a picture that isGreyPicture rejects loses its
            // green and red.
            dst[x] = src[x * 3];
        }
    }
    return grey;
}

Image toBgr24(const Image& image) {
    if (image.isNull() || image.format() == PixelFormat::BGR24) {
        return image;
    }
    Image colour = Image::create(image.width(), image.height(), PixelFormat::BGR24);
    if (colour.isNull()) {
        return colour;
    }
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* src = image.memRow(y);
        std::uint8_t* dst = colour.memRow(y);
        for (int x = 0; x < image.width(); ++x) {
            dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = src[x];
        }
    }
    return colour;
}

Image shrinkToBgr(const Image& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0) {
        return {};
    }
    // Requests larger than the source are clamped, so asking for 4000 x 3000 of a 640 x 480
    // picture gives 640 x 480 with no enlargement.
    width = std::min(width, image.width());
    height = std::min(height, image.height());
    Image out = Image::create(width, height, PixelFormat::BGR24);
    if (out.isNull()) {
        return out;
    }
    const int bpp = image.bytesPerPixel();
    const std::int64_t W = image.width();
    const std::int64_t H = image.height();
    std::vector<int> x0(static_cast<std::size_t>(width) + 1);
    // Box edges are computed once per column, in 64 bits so that ox * W cannot overflow. For W
    // 1000 and width 3 they are 0, 333, 666 and 1000.
    for (int ox = 0; ox <= width; ++ox) {
        x0[ox] = static_cast<int>(ox * W / width);
    }
    for (int oy = 0; oy < height; ++oy) {
        const int y0 = static_cast<int>(oy * H / height);
        const int y1 = std::max(y0 + 1, static_cast<int>((oy + 1) * H / height));
        const int ystep = std::max(1, (y1 - y0) / 8);
        std::uint8_t* dst = out.row(oy);
        for (int ox = 0; ox < width; ++ox) {
            const int xa = x0[ox];
            const int xb = std::max(xa + 1, x0[ox + 1]);
            // Boxes wider than 8 pixels are sampled at a stride of an eighth of their width. The
            // 333-pixel box above is read every 41 columns, starting at its first.
            const int xstep = std::max(1, (xb - xa) / 8);
            std::uint32_t sum[3] = {0, 0, 0};
            std::uint32_t n = 0;
            for (int y = y0; y < y1; y += ystep) {
                const std::uint8_t* row = image.row(y);
                for (int x = xa; x < xb; x += xstep) {
                    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bpp;
                    if (bpp == 3) {
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                    } else {
                        sum[0] += p[0];
                        sum[1] += p[0];
                        sum[2] += p[0];
                    }
                    ++n;
                }
            }
            for (int c = 0; c < 3; ++c) {
                // Adding n / 2 rounds the mean to the nearest value: a sum of 10 over 4 samples
                // gives 3.
                dst[ox * 3 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            }
        }
    }
    return out;
}

}  // namespace lumo
