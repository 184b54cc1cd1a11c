#pragma once

// Small pictures for the merge tests: filled with one colour, in stored (bottom-up) rows.

#include <cstdint>

#include "imaging/image.h"

namespace lumo::merge_test {

struct Bgr {
    int b = 0, g = 0, r = 0;
    bool operator==(const Bgr&) const = default;
};

inline Image filled(int width, int height, Bgr colour) {
    Image image = Image::create(width, height, PixelFormat::BGR24);
    for (int i = 0; i < height; ++i) {
        std::uint8_t* p = image.memRow(i);
        for (int x = 0; x < width; ++x) {
            p[x * 3] = static_cast<std::uint8_t>(colour.b);
            p[x * 3 + 1] = static_cast<std::uint8_t>(colour.g);
            p[x * 3 + 2] = static_cast<std::uint8_t>(colour.r);
        }
    }
    return image;
}

// The pixel at column x of memory row i.
inline Bgr at(const Image& image, int x, int i) {
    const std::uint8_t* p = image.memRow(i) + x * 3;
    return {p[0], p[1], p[2]};
}

inline void put(Image& image, int x, int i, Bgr colour) {
    std::uint8_t* p = image.memRow(i) + x * 3;
    p[0] = static_cast<std::uint8_t>(colour.b);
    p[1] = static_cast<std::uint8_t>(colour.g);
    p[2] = static_cast<std::uint8_t>(colour.r);
}

}  // namespace lumo::merge_test
