#pragma once

// The merge's channels kept apart: each loaded channel as its own 8-bit plane, after its tone
// table, gamma and shift but before its colour, on the composite's canvas; with the name and
// display colour of each channel and the calibration of the first calibrated one.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/picture_record.h"
#include "imaging/hls_color.h"
#include "imaging/image.h"
#include "imaging/tiff_planes.h"
#include "merge/channel_settings.h"
#include "merge/tone_table.h"

namespace lumo {

struct StackChannel {
    const Image* source = nullptr;  // BGR24, or Gray8
    ChannelSettings settings;
    std::string name;      // the dye
    PictureRecord record;  // of the picture loaded into the channel
};

struct ChannelStack {
    std::vector<Image> planes;  // Gray8, all of the canvas's size
    std::vector<std::string> names;
    std::vector<Rgb> colours;
    std::optional<PictureCalibration> calibration;  // the first calibrated channel's
    std::string taken;                              // the first channel's that has one
    std::optional<ExifRational> exposure;           // the first channel's that has one
    std::string error;  // why nothing could be made, for the user; empty on success
    bool ok() const { return error.empty(); }
};

// The plane value of every source value: the tone table, then gamma (the colour left out).
ToneTable planeTable(const ChannelSettings& settings);
// The colour a channel is shown in: its tint in Merge Channel mode; in Stack RGB mode the one
// kept plane's primary, or white when it keeps several.
Rgb channelColour(const ChannelSettings& settings);

// Refuses an empty set, more than kMaxChannels channels, a channel without a picture and a
// canvas beyond the size caps.
ChannelStack makeChannelStack(std::span<const StackChannel> channels);

// The stack as a multichannel TIFF that stack readers open as a composite: the hyperstack
// description, one colour table and label per channel, the calibration's resolution.
TiffPlanes hyperstackTiff(const ChannelStack& stack);

// The stack as an OME-TIFF: one plane per channel with its name and colour, the calibration,
// the time taken and the exposure; `fileName` is the file's name without its folder.
TiffPlanes omeStackTiff(const ChannelStack& stack, const std::string& fileName);

// Writes the stack to `path` (atomically), as an OME-TIFF when the name ends in ".ome.tif" and
// as a multichannel TIFF otherwise; empty on success, else what went wrong, for the user.
std::string saveChannelStack(const ChannelStack& stack, const std::string& path);

}  // namespace lumo
