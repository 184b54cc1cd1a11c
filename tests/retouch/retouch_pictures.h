#pragma once

// Small pictures for the retouch tests.

#include <cstdint>
#include <random>

#include "imaging/image.h"

namespace lumo::retouch_test {

// Every sample from a fixed seed; padding bytes stay 0.
inline Image noisePicture(int width, int height, PixelFormat format, unsigned seed = 7) {
    Image picture = Image::create(width, height, format);
    std::mt19937 random(seed);
    const int bytes = width * picture.bytesPerPixel();
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < bytes; ++i) {
            picture.row(y)[i] = static_cast<std::uint8_t>(random() & 0xFF);
        }
    }
    return picture;
}

// Pixel (x, y) of a BGR24 picture is (x, y, 9): easy to follow through turns and flips.
inline Image coordinatePicture(int width, int height) {
    Image picture = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = picture.row(y) + x * 3;
            px[0] = static_cast<std::uint8_t>(x);
            px[1] = static_cast<std::uint8_t>(y);
            px[2] = 9;
        }
    }
    return picture;
}

inline bool samePixels(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) {
        return false;
    }
    const int bytes = a.width() * a.bytesPerPixel();
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < bytes; ++i) {
            if (a.row(y)[i] != b.row(y)[i]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace lumo::retouch_test
