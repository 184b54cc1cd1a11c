/*
 * Rebuilds a retouch by running each recorded entry's edits again through CKroRetouchCalc, turning
 * a failed step into that step's error detail. runSteps runs an entry's steps in order and stops
 * at the first that does not answer kDone, so the steps before it stay applied.
 */
#include "retouch/retouch_replay.h"

#include <cmath>
#include <functional>
#include <initializer_list>

#include "retouch/preview_geometry.h"

namespace lumo {
namespace {

struct Step {
    std::function<std::int16_t()> run;
    int detail;
};

int runSteps(std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
        if (s.run() != CKroRetouchCalc::kDone) {
            return s.detail;
        }
    }
    return 0;
}

}  // namespace

int replayRetouchOp(const CKroRetouchCalc& calc, Image& picture, const RetouchOp& op) {
    Image* p = &picture;
    const auto& v = op.params;
    switch (op.kind) {
        case kRetouchEnhance:
            // Enhance runs sharpness, brightness, contrast and gamma in that order with details 3
            // to 6; a failing gamma keeps the first three.
            return runSteps({{[&] { return calc.Sharpness(p, v[0]); }, 3},
                             {[&] { return calc.Brightness(p, v[1]); }, 4},
                             {[&] { return calc.Contrast(p, v[2]); }, 5},
                             {[&] { return calc.Gamma(p, v[3]); }, 6}});
        case kRetouchColor:
            return runSteps({{[&] { return calc.Hue(p, v[0]); }, 7},
                             {[&] { return calc.Saturation(p, v[1]); }, 8},
                             {[&] { return calc.Intensity(p, v[2]); }, 9},
                             {[&] { return calc.ColorBalance(p, v[3], v[4], v[5]); }, 10}});
        case kRetouchSize:
            // The factor is stored times 100: 75 resizes by 0.75.
            return runSteps({{[&] { return calc.Resize(p, v[0] / 100.0); }, 11}});
        case kRetouchWhite:
            return runSteps({{[&] { return calc.WhiteBalance(p, v[0], v[1], v[2]); }, 12}});
        case kRetouchBlack:
            return runSteps({{[&] { return calc.BlackBalance(p, v[0], v[1], v[2]); }, 13}});
        case kRetouchRotate90CW:
            return runSteps({{[&] { return calc.Rotate(p, 90); }, 15}});
        case kRetouchRotate90CCW:
            return runSteps({{[&] { return calc.Rotate(p, -90); }, 17}});
        case kRetouchRotate180:
            return runSteps({{[&] { return calc.Rotate(p, 180); }, 19}});
        case kRetouchFlipHorizontal:
            return runSteps({{[&] { return calc.FlipHorizontal(p); }, 21}});
        case kRetouchFlipVertical:
            return runSteps({{[&] { return calc.FlipVertical(p); }, 23}});
        case kRetouchGrayscale:
            return runSteps({{[&] { return calc.GrayScale(p, 8); }, 25}});
        case kRetouchNegative:
            return runSteps({{[&] { return calc.Negative(p); }, 27}});
        case kRetouchCrop: {
            // The scale comes from the picture as it stands before the crop, the picture the crop
            // was drawn on.
            const double s = previewScale(picture.width(), picture.height());
            if (!(s > 0)) {
                return kRetouchCropDetail;
            }
            // Preview lengths over the scale land a hair below whole pixels; they count as
            // whole.
            const auto pixels = [s](std::int32_t hundredths) {
                // Hundredths become preview units, then picture pixels: 68600 at scale 0.343 is
                // 686 / 0.343; should that land just under 2000, the 1e-6 lifts it so floor gives
                // 2000.
                return std::floor(hundredths / 100.0 / s + 1e-6);
            };
            return runSteps({{[&] {
                                  return calc.Crop(p, pixels(v[0]), pixels(v[1]), pixels(v[2]),
                                                   pixels(v[3]));
                              },
                              kRetouchCropDetail}});
        }
        case kRetouchRotate:
            // Degrees are stored times 100, so 4550 turns by 45.5; it shares detail 15 with the
            // quarter turn clockwise.
            return runSteps({{[&] { return calc.Rotate(p, v[0] / 100.0); }, 15}});
        default:
            // An unknown kind touches nothing and answers the crop's detail.
            return kRetouchCropDetail;
    }
}

int replayRetouch(const CKroRetouchCalc& calc, Image& picture, const std::vector<RetouchOp>& ops) {
    for (const RetouchOp& op : ops) {
        // Each entry works on the result of those before it.
        if (const int detail = replayRetouchOp(calc, picture, op); detail != 0) {
            return detail;
        }
    }
    return 0;
}

}  // namespace lumo
