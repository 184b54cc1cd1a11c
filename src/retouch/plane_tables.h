#pragma once

// Per-channel lookup tables: the four plane-table edits with their fixed arithmetic, the
// table-shaped adjustments (brightness, contrast, gamma, negative), and how a table set is
// applied to a picture.

#include <array>
#include <cstdint>
#include <optional>

#include "imaging/image.h"

namespace lumo {

using PlaneTable = std::array<std::uint8_t, 256>;

PlaneTable identityTable();
// entry = i + v, limited to 0..255.
PlaneTable intensityTable(int value);
// Raises (v > 0) or lowers the mid-tones by bump(i) * v / 100 with bump = 255 x (1 - x),
// x = i / 255; 0 and 255 stay.
PlaneTable colourBalanceTable(int value);
// The sample becomes white: entry = i * 255 / s (integer), limited; s = 0 gives all 255.
// Empty for s = 255 (the plane stays).
std::optional<PlaneTable> whiteBalanceTable(int sample);
// The sample and everything below it become black; s = 255 gives all 0. Empty for s = 0.
std::optional<PlaneTable> blackBalanceTable(int sample);

// Adds v (-255..255) to every sample.
PlaneTable brightnessTable(int value);
// Stretches (v > 0) or flattens (v < 0) around 128 by f = 100 / (100 - v) or (100 + v) / 100;
// v = 100 is a threshold at 128.
PlaneTable contrastTable(int value);
// out = 255 * (i / 255) ^ (100 / g) with g = gamma x 100 (5..200): above 100 brightens.
PlaneTable gammaTable(int gammaTimes100);
PlaneTable negativeTable();

// Applies a table per channel (null: that channel stays). A Gray8 picture takes the three
// tables weighted like its grey conversion, which is what editing the colours and turning the
// picture grey again would give; with one table for all it is that table exactly.
void applyTables(Image& picture, const PlaneTable* blue, const PlaneTable* green,
                 const PlaneTable* red);
// The same table for every channel.
void applyTable(Image& picture, const PlaneTable& table);

// The intensity plane of the picture's hue/saturation/intensity form through `table`.
// Intensity is (B + G + R) / 3 and the channels move by the change of it, so the hue (the
// direction of the colour around the grey axis) and the distance from grey stay; a scaling
// model would blow up noise in the dark parts. A grey picture takes the table directly.
void applyIntensity(Image& picture, const PlaneTable& table);

}  // namespace lumo
