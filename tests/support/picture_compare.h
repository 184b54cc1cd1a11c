#pragma once

// Pictures written to disk, read back with the program's own decoders and compared with the
// picture they were made from: an existing file proves nothing about its contents.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "imaging/image.h"
#include "imaging/image_file.h"

namespace lumo::test {

// The picture in a file, null when the file does not decode.
inline Image decodedFile(const std::string& path) {
    DecodeResult result = loadImageFile(path);
    return result.ok() ? result.image : Image();
}

// A grey picture as colour (each grey value in all three channels); a colour one unchanged.
// The saver writes a colour picture whose pixels are all grey as a grey file.
inline Image asColour(const Image& picture) {
    if (picture.isNull() || picture.format() != PixelFormat::Gray8) {
        return picture;
    }
    Image colour = Image::create(picture.width(), picture.height(), PixelFormat::BGR24);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                colour.row(y)[3 * x + c] = picture.row(y)[x];
            }
        }
    }
    return colour;
}

// The mean absolute difference of the pixel bytes of two pictures of one size and format;
// infinity when sizes or formats differ. 0 for equal pixels, a few units for a lossy copy.
inline double meanDifference(const Image& a, const Image& b) {
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height() ||
        a.format() != b.format()) {
        return std::numeric_limits<double>::infinity();
    }
    const int bytes = a.width() * a.bytesPerPixel();
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < bytes; ++i) {
            sum += std::abs(int{a.row(y)[i]} - int{b.row(y)[i]});
        }
    }
    return sum / (static_cast<double>(bytes) * a.height());
}

}  // namespace lumo::test
