#pragma once

// The numbers of the retouch preview: its scale, the size texts, the crop rule and the colour
// samples taken from the picture.

#include <optional>
#include <string>

#include "imaging/image.h"

namespace lumo {

inline constexpr int kPreviewWidth = 686;
inline constexpr int kPreviewHeight = 512;

// A rectangle in preview (or picture) coordinates, as floats.
struct PreviewRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool containsStrictly(double x, double y) const {
        return x > left && x < right() && y > top && y < bottom();
    }
    bool operator==(const PreviewRect&) const = default;
};

struct SampleColour {
    int red = -1;
    int green = -1;
    int blue = -1;
    bool taken() const { return red >= 0 && green >= 0 && blue >= 0; }
};

// Preview pixels per picture pixel: the picture fits 686 x 512 (0 for an empty size).
double previewScale(int width, int height);
// The picture's size on the preview: each side times the scale, truncated, at least 1.
int previewSide(int side, double scale);

// "%6d x %6d    %5.2fMB" with width x height x bits / 8 bytes in MB.
std::string sizeText(int width, int height, int bitsPerPixel);
// The size for size choice 0..3 (100 %, 75 %, 50 %, 25 %), each side truncated.
int sizeForChoice(int side, int choice);
double factorForChoice(int choice);

// A preview length in picture pixels: truncated, divided by the scale, truncated.
int picturePixels(double previewLength, double scale);
// A crop is taken when one of its sides reaches 100 picture pixels.
bool cropLargeEnough(const PreviewRect& crop, double scale);

// The colour at (x, y) in picture pixels, held inside the picture (a press on the preview's
// last column or row reads the last picture column or row).
SampleColour samplePoint(const Image& picture, double x, double y);
// The mean colour of the pixels from the truncated left up to (not including) the truncated
// left + width, rows likewise, clipped to the picture; summed in 64 bits. Nothing inside gives
// no sample (-1 each).
SampleColour sampleArea(const Image& picture, const PreviewRect& area);

// The value typed into a page's field, limited to low..high; empty for "", "." and "-" (the
// field is then left as it is). Text that does not start with a number reads as 0.
std::optional<double> fieldValue(const std::string& text, double low, double high);

}  // namespace lumo
