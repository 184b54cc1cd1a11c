#pragma once

// The retouch edit list made again on a picture. The editor's Undo takes the last entry off
// the list and makes the picture anew from the starting one with the entries that remain; its
// Redo makes the entry taken off again. Each entry's numbers are all it needs: a crop's are in
// preview units of the picture it cut, whose preview scale follows from that picture's size.

#include <cstdint>
#include <vector>

#include "document/kro_doc.h"
#include "imaging/image.h"
#include "retouch/retouch_calc.h"

namespace lumo {

// The kinds of the list's entries.
enum RetouchKind : std::int32_t {
    kRetouchEnhance = 1,  // sharpness, brightness, contrast, gamma x 100
    kRetouchColor,        // hue, saturation x 10, intensity, cyan-red, magenta-green, yellow-blue
    kRetouchSize,         // factor x 100
    kRetouchWhite,        // red, green, blue of the sample
    kRetouchBlack,        // red, green, blue of the sample
    kRetouchRotate90CW,
    kRetouchRotate90CCW,
    kRetouchRotate180,
    kRetouchFlipHorizontal,
    kRetouchFlipVertical,
    kRetouchGrayscale,
    kRetouchNegative,
    kRetouchCrop,    // left, top, width, height x 100, in preview units
    kRetouchRotate,  // degrees x 100, -36000..36000, clockwise
};

// The crop's failure detail (it has none of its own: an imaging failure).
inline constexpr int kRetouchCropDetail = 2;

// Makes one entry on `picture`: 0 when done, otherwise the error detail of the step that
// failed (the picture then keeps the steps of the entry before it). An unknown kind fails
// with the imaging detail and leaves the picture as it was.
int replayRetouchOp(const CKroRetouchCalc& calc, Image& picture, const RetouchOp& op);
// Every entry in order, stopping at the first that fails: 0 or that entry's detail.
int replayRetouch(const CKroRetouchCalc& calc, Image& picture, const std::vector<RetouchOp>& ops);

}  // namespace lumo
