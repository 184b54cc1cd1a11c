#pragma once

// Where the full-screen window puts a picture: a picture that fits the screen keeps its size,
// a larger one shrinks to the screen keeping its aspect; either way it is centred on black.

#include <optional>

namespace lumo {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The rectangle of a width x height picture on a screenWidth x screenHeight screen; nothing
// when either size is not positive (the caller keeps the previous place).
std::optional<ScreenRect> fullScreenPlacement(int width, int height, int screenWidth,
                                              int screenHeight);

// The picture is shown pixel for pixel: it matches the screen exactly.
inline bool fillsScreenExactly(int width, int height, int screenWidth, int screenHeight) {
    return width == screenWidth && height == screenHeight;
}

}  // namespace lumo
