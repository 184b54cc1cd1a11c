#pragma once

#include <cstdint>

#include "imaging/image.h"
#include "process/rgb_tables.h"
#include "process/shading_tables.h"
#include "process/split_gains.h"

namespace lumo {

// Where a picture lies in the frame its gains were built for: left, top, width and height in
// frame pixels (top-left origin, in the orientation of the frame).
struct FramePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What decides the table and the placement of one correction.
struct ShadingRequest {
    bool live = true;                 // the camera is prepared for live view
    bool highResolutionLive = false;  // live frames are 1372 x 1024
    bool fineMode = false;            // a shot in Fine mode (else Quick)
    // The shot rectangle on the sensor, unrotated (left, top, width, height).
    int shotLeft = 0;
    int shotTop = 0;
    int shotWidth = 0;
    int shotHeight = 0;
};

// The table a correction uses: live pictures by the high-resolution flag, shots by Fine.
ShadingTableKind ChooseShadingTable(const ShadingRequest& request);

// The picture's place in the table's frame: the whole frame for live pictures, the shot
// rectangle for shots; both transposed, like the frame, when the tables were built rotated.
FramePlacement ShadingPlacement(const ShadingRequest& request, bool rotated);

// Multiplies every byte of a 24-bit picture by the gain of its pixel's place in the frame:
// (c * g + 16384) >> 15, at most 255. Memory row i is the frame row placement.top +
// placement.height - 1 - i (memory row 0 is the bottom of the placement); only pixels inside
// both the picture and the frame are touched. `table` holds (frameWidth / 2) x
// (frameHeight / 2) gains. With threads = 2 the rows are shared with a second thread.
// False (nothing changed) when the picture is not 24-bit or the arguments make no frame.
// `split`, the same table split (ShadingTables keeps it for the live tables), saves the vector
// loop splitting the gains on every frame; one of another size is not used.
bool CorrectShading(Image& picture, const std::int32_t* table, int frameWidth, int frameHeight,
                    const FramePlacement& placement, int threads = 1,
                    const SplitGains* split = nullptr);

// CorrectShading, then the colour tables on every byte of the picture, as one sweep where the
// picture lies wholly inside the frame (the bytes are those of the two in turn). False when the
// shading could not be done; the colour is applied to a 24-bit picture even then.
bool CorrectShadingAndColour(Image& picture, const std::int32_t* table, int frameWidth,
                             int frameHeight, const FramePlacement& placement,
                             const RgbTables& colour, int threads = 1,
                             const SplitGains* split = nullptr);

// Trims a shot to the crop rectangle of its resolution (left, top, right, bottom on the
// unrotated picture; transposed when dir90). False and the picture unchanged when the
// rectangle is empty or does not lie inside the picture.
bool TrimToCropRect(Image& picture, int left, int top, int right, int bottom, bool dir90);

}  // namespace lumo
