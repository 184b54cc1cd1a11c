#pragma once

// Arithmetic of a scale calibration outside its pixel size: the bar length in Fine pixels, the
// save-resize factor, and the number texts the scale dialog and the bar label show.

#include <string>

#include "document/length_units.h"
#include "document/setting_codecs.h"

namespace lumo {

// No bar is longer than this many Fine pixels (about 24 Fine frame widths): a longer one comes
// from a calibration typed by mistake, and its pixel count would not fit the record.
inline constexpr int kMaxScaleBarPixels = 100000;

// floor(v + 0.5) for the finite values the calibration works with.
int scaleRoundHalfUp(double value);

// Bar length in Fine pixels (the record's derived field): round(length x unit / pixel size),
// half up; 0 without a pixel size, for a zero length, and for a bar that would be longer than
// kMaxScaleBarPixels.
int scaleBarPixels(const ScaleRecord& record);
// Stores scaleBarPixels in the record.
void updateScaleBarPixels(ScaleRecord& record);

// Factor r of pictures that are made smaller on saving: ResizeSaveSize 0, 1, 2 give 0.75, 0.5,
// 0.25; 1.0 when saving does not resize or the size is another value.
double saveResizeFactor(bool resizeSave, int resizeSaveSize);

// Fixed-point text with `decimals` decimals, right-aligned in `width` ("%*.*f"), independent of
// the locale.
std::string scaleFixedText(double value, int decimals, int width = 0);
// A value without needless decimals: "%3d" when whole, "  %3.1f" with one decimal, "  %3.2f"
// otherwise (magnifications, the bar length of the label).
std::string scaleDecimalText(double value);
// "%4d" of the lists (bar width, divisions).
std::string scaleListText(int value);

// Pixel counts as the dialog shows them for a save-resize factor r: the Fine count
// round(pixels x r) ("%d"), the Quick count pixels / 3 x r ("%4.2f", "%d" when whole).
std::string finePixelCountText(int finePixels, double r);
std::string quickPixelCountText(int finePixels, double r);

// Fine pixels of a measuring line `length` pixels long on a Fine or a Quick picture, stored for
// a save-resize factor r: round(round(length or 3 x length) / r).
int measuredFinePixels(double length, bool finePicture, double r);

}  // namespace lumo
