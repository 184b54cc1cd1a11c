#pragma once

// A merge channel's picture from its source: the colour step, the tone table and gamma fused
// into one 256-entry table per output component, applied in one pass over the source.

#include <array>

#include "imaging/image.h"
#include "merge/channel_settings.h"
#include "merge/tone_table.h"

namespace lumo {

// Output tables in memory order: blue, green, red. Stack RGB indexes each by the same source
// component; Merge Channel indexes all three by the chosen component's value.
struct ChannelTables {
    std::array<ToneTable, 3> bgr{};
};

ChannelTables channelTables(const ChannelSettings& settings);

// (3R + 6G + B) / 10.
inline int luminanceOf(int red, int green, int blue) {
    return (3 * red + 6 * green + blue) / 10;
}

// Writes the channel picture of a BGR24 source into `channel`, which is reused when it has the
// source's size and format (and made anew otherwise). False for a source that is not BGR24 or
// when memory is short; `channel` is then null.
bool processChannel(const Image& source, const ChannelSettings& settings, Image& channel);

}  // namespace lumo
