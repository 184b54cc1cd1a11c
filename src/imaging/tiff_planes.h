#pragma once

// A TIFF of several 8-bit planes of one size, or one RGB picture, laid out the way stack
// readers expect: every plane's pixels in one strip, the strips back to back in plane order
// (readers that take the first directory's description map the rest without reading the
// others), then one directory per plane. The first directory carries the description and,
// when given, the per-plane labels and colour tables readers of multichannel files look for.

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/codec_result.h"
#include "imaging/hls_color.h"
#include "imaging/image.h"

namespace lumo {

struct TiffPlanes {
    // Gray8 planes of one size, or a single BGR24 picture (written as one RGB plane).
    std::vector<Image> planes;
    // The first directory's ImageDescription; none when empty.
    std::string description;
    // Resolution tags of every directory (its description is not used).
    TiffResolution resolution;
    // One label and one display colour per plane, in the private tags stack readers use for
    // channel names and colour tables; left out when empty.
    std::vector<std::string> labels;
    std::vector<Rgb> colours;
    // The Software tag; none when empty.
    std::string software;
};

// The whole file in memory; fails for planes that differ in size or format, more planes than
// fit a classic TIFF, or labels and colours whose count is not the plane count.
EncodeResult encodeTiffPlanes(const TiffPlanes& planes);

}  // namespace lumo
