/*
 * Applies the retouch edits to a picture, checking the picture and each value's range before
 * anything changes and answering kDone, kRefused or kNoMemory. Edits that change pixels in place
 * go through tableEdit, which checks and then runs the change; edits that build a new picture
 * (rotation, grey scale, resize) go through replaceWith, which swaps it in only when it was made.
 * Zero settings (100 for gamma) skip the work but still answer kDone.
 */
#include "retouch/retouch_calc.h"

#include <algorithm>
#include <cmath>

#include "imaging/resample.h"
#include "retouch/colour_ops.h"
#include "retouch/plane_tables.h"
#include "retouch/sharpen.h"

namespace lumo {

namespace {

bool usable(const Image* picture) {
    return picture != nullptr && !picture->isNull();
}

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

// The picture is assigned only on success, so a null result leaves the caller's picture untouched.
std::int16_t replaceWith(Image* picture, Image result) {
    if (result.isNull()) {
        return CKroRetouchCalc::kNoMemory;
    }
    *picture = std::move(result);
    return CKroRetouchCalc::kDone;
}

// A refused call never runs the edit; an edit run here has no failure path, so the answer is then
// kDone.
template <class Edit>
std::int16_t tableEdit(Image* picture, bool valid, Edit edit) {
    if (!usable(picture) || !valid) {
        return CKroRetouchCalc::kRefused;
    }
    edit(*picture);
    return CKroRetouchCalc::kDone;
}

bool isSample(int v) {
    return within(v, 0, 255);
}

}  // namespace

std::int16_t CKroRetouchCalc::Rotate(Image* picture, double degrees, FillColour fill) const {
    // Written as a negated range test so a NaN angle is refused as well.
    if (!usable(picture) || !(degrees >= -360.0 && degrees <= 360.0)) {
        return kRefused;
    }
    return replaceWith(picture, rotatePicture(*picture, degrees, fill));
}

std::int16_t CKroRetouchCalc::FlipHorizontal(Image* picture) const {
    return tableEdit(picture, true, [](Image& p) { flipHorizontal(p); });
}

std::int16_t CKroRetouchCalc::FlipVertical(Image* picture) const {
    return tableEdit(picture, true, [](Image& p) { flipVertical(p); });
}

std::int16_t CKroRetouchCalc::GrayScale(Image* picture, int bits) const {
    // Only 8 bits is accepted; any other depth is refused without touching the picture.
    if (!usable(picture) || bits != 8) {
        return kRefused;
    }
    return replaceWith(picture, toGreyScale(*picture));
}

std::int16_t CKroRetouchCalc::Negative(Image* picture) const {
    return tableEdit(picture, true, [](Image& p) { applyTable(p, negativeTable()); });
}

std::int16_t CKroRetouchCalc::Brightness(Image* picture, int value) const {
    return tableEdit(picture, within(value, -255, 255), [value](Image& p) {
        if (value != 0) {
            applyTable(p, brightnessTable(value));
        }
    });
}

std::int16_t CKroRetouchCalc::Contrast(Image* picture, int value) const {
    return tableEdit(picture, within(value, -100, 100), [value](Image& p) {
        if (value != 0) {
            applyTable(p, contrastTable(value));
        }
    });
}

std::int16_t CKroRetouchCalc::Gamma(Image* picture, int gammaTimes100) const {
    return tableEdit(picture, within(gammaTimes100, 5, 200), [gammaTimes100](Image& p) {
        if (gammaTimes100 != 100) {
            applyTable(p, gammaTable(gammaTimes100));
        }
    });
}

std::int16_t CKroRetouchCalc::Sharpness(Image* picture, int value) const {
    if (!usable(picture) || !within(value, -1000, 1000)) {
        return kRefused;
    }
    // sharpen reports failure as false, which is answered as kNoMemory.
    return sharpen(*picture, value) ? kDone : kNoMemory;
}

std::int16_t CKroRetouchCalc::Hue(Image* picture, int degrees) const {
    return tableEdit(picture, within(degrees, -180, 180),
                     [degrees](Image& p) { rotateHue(p, degrees); });
}

std::int16_t CKroRetouchCalc::Saturation(Image* picture, int valueTimes10) const {
    return tableEdit(picture, within(valueTimes10, -1000, 1000),
                     [valueTimes10](Image& p) { adjustSaturation(p, valueTimes10); });
}

std::int16_t CKroRetouchCalc::Intensity(Image* picture, int value) const {
    return tableEdit(picture, within(value, -100, 100), [value](Image& p) {
        if (value != 0) {
            applyIntensity(p, intensityTable(value));
        }
    });
}

std::int16_t CKroRetouchCalc::ColorBalance(Image* picture, int red, int green, int blue) const {
    const bool valid =
        within(red, -100, 100) && within(green, -100, 100) && within(blue, -100, 100);
    return tableEdit(picture, valid, [=](Image& p) {
        if (red == 0 && green == 0 && blue == 0) {
            return;
        }
        // Channels left at 0 are passed as null, so their planes keep their values; the tables go
        // in blue, green, red order.
        const PlaneTable r = colourBalanceTable(red);
        const PlaneTable g = colourBalanceTable(green);
        const PlaneTable b = colourBalanceTable(blue);
        applyTables(p, blue != 0 ? &b : nullptr, green != 0 ? &g : nullptr,
                    red != 0 ? &r : nullptr);
    });
}

std::int16_t CKroRetouchCalc::WhiteBalance(Image* picture, int red, int green, int blue) const {
    return tableEdit(picture, isSample(red) && isSample(green) && isSample(blue), [=](Image& p) {
        // Each table is optional; a channel without one is left as it is, and no pass is made when
        // none of the three has one.
        const auto r = whiteBalanceTable(red);
        const auto g = whiteBalanceTable(green);
        const auto b = whiteBalanceTable(blue);
        if (r || g || b) {
            applyTables(p, b ? &*b : nullptr, g ? &*g : nullptr, r ? &*r : nullptr);
        }
    });
}

std::int16_t CKroRetouchCalc::BlackBalance(Image* picture, int red, int green, int blue) const {
    return tableEdit(picture, isSample(red) && isSample(green) && isSample(blue), [=](Image& p) {
        const auto r = blackBalanceTable(red);
        const auto g = blackBalanceTable(green);
        const auto b = blackBalanceTable(blue);
        if (r || g || b) {
            applyTables(p, b ? &*b : nullptr, g ? &*g : nullptr, r ? &*r : nullptr);
        }
    });
}

std::int16_t CKroRetouchCalc::Resize(Image* picture, double factor) const {
    if (!usable(picture) || !(factor > 0.0) || !std::isfinite(factor)) {
        return kRefused;
    }
    // Rounded, not truncated: a 1001-pixel side at 0.5 becomes 501 (500.5 rounds up), and 1 at 0.1
    // stays 1.
    const double w = std::max(1.0, std::round(picture->width() * factor));
    const double h = std::max(1.0, std::round(picture->height() * factor));
    // Capping at 1e9 keeps the cast in range for the size check; a refused size never reaches
    // resizeImage.
    if (!Image::sizeAcceptable(static_cast<std::int64_t>(std::min(w, 1e9)),
                               static_cast<std::int64_t>(std::min(h, 1e9)), picture->format())) {
        return kRefused;
    }
    return replaceWith(picture, resizeImage(*picture, static_cast<int>(w), static_cast<int>(h)));
}

std::int16_t CKroRetouchCalc::Crop(Image* picture, double left, double top, double width,
                                   double height) const {
    if (!usable(picture)) {
        return kRefused;
    }
    auto whole = [](double v) {
        // Truncates toward zero and turns NaN or infinite values into 0, so the crop receives
        // whole, bounded ints.
        return std::isfinite(v) ? static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9)) : 0;
    };
    Image part = picture->crop(whole(left), whole(top), whole(width), whole(height));
    // A crop with nothing inside is refused rather than reported as a memory failure.
    if (part.isNull()) {
        return kRefused;
    }
    *picture = std::move(part);
    return kDone;
}

}  // namespace lumo
