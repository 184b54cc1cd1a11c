/*
 * Turns a BGR24 source into a same-size BGR24 channel picture by table lookups. channelTables
 * fuses the colour step, the tone table and gamma into three 256-entry tables. processChannel
 * checks the source, reuses or remakes the destination, and then passes row ranges to one of two
 * row routines. Stack RGB maps each component through its own table. Merge Channel takes one value
 * per pixel, a component or the luminance, and looks it up in all three tables.
 */
#include "merge/channel_process.h"

#include <cstdint>

#include "base/two_bands.h"
#include "merge/color_position.h"

namespace lumo {

ChannelTables channelTables(const ChannelSettings& s) {
    // With brightness and contrast both at 0, the tone table is skipped and values pass through
    // unchanged.
    const bool tone = s.brightness != 0 || s.contrast != 0;
    const ToneTable toneSteps = toneTable(s.brightness, s.contrast);
    // An identity table, replaced only for a non-zero gamma, so gamma 0 leaves values as they are.
    ToneTable gammaSteps{};
    for (int v = 0; v < 256; ++v) {
        gammaSteps[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    }
    if (s.gamma != 0) {
        gammaSteps = toneGammaTable(s.gamma);
    }
    ChannelTables tables;
    if (s.mode == MergeMode::MergeChannel) {
        // The colour is applied by the colour step and again by the tone table.
        const Rgb c = colorOfPosition(s.colorPosition);
        // Reordered to memory order so that index k matches tables.bgr[k].
        const int colour[3] = {c.blue, c.green, c.red};
        for (int k = 0; k < 3; ++k) {
            for (int v = 0; v < 256; ++v) {
                // Scales the source value by the colour component. For example, a component of 128
                // and v = 255 give 255 * 128 / 255 = 128. With tone on, the toned 128 is scaled by
                // 128 / 255 again.
                int value = v * colour[k] / 255;
                if (tone) {
                    value = toneSteps[static_cast<std::size_t>(value)] * colour[k] / 255;
                }
                tables.bgr[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] =
                    gammaSteps[static_cast<std::size_t>(value)];
            }
        }
        return tables;
    }
    const bool kept[3] = {s.inputBlue, s.inputGreen, s.inputRed};
    for (int k = 0; k < 3; ++k) {
        for (int v = 0; v < 256; ++v) {
            // A dropped plane sends every value to gamma index 0. A kept plane gives either its
            // toned value or v itself.
            const int value = !kept[k] ? 0 : tone ? toneSteps[static_cast<std::size_t>(v)] : v;
            tables.bgr[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)] =
                gammaSteps[static_cast<std::size_t>(value)];
        }
    }
    return tables;
}

namespace {

// The component index in memory order (B, G, R), or -1 for Y.
int memoryIndexOf(SourceComponent component) {
    switch (component) {
        case SourceComponent::R:
            return 2;
        case SourceComponent::G:
            return 1;
        case SourceComponent::B:
            return 0;
        case SourceComponent::Y:
            break;
    }
    return -1;
}

// Each output component reads the same component of the source pixel through its own table, 3
// bytes per pixel, for rows [begin, end) only.
void stackRows(const Image& source, Image& channel, const ChannelTables& t, int begin, int end) {
    const int width = source.width();
    const std::uint8_t* tb = t.bgr[0].data();
    const std::uint8_t* tg = t.bgr[1].data();
    const std::uint8_t* tr = t.bgr[2].data();
    for (int i = begin; i < end; ++i) {
        const std::uint8_t* in = source.memRow(i);
        std::uint8_t* out = channel.memRow(i);
        for (int x = 0; x < width; ++x) {
            out[0] = tb[in[0]];
            out[1] = tg[in[1]];
            out[2] = tr[in[2]];
            in += 3;
            out += 3;
        }
    }
}

void tintRows(const Image& source, Image& channel, const ChannelTables& t, int component, int begin,
              int end) {
    const int width = source.width();
    const std::uint8_t* tb = t.bgr[0].data();
    const std::uint8_t* tg = t.bgr[1].data();
    const std::uint8_t* tr = t.bgr[2].data();
    for (int i = begin; i < end; ++i) {
        const std::uint8_t* in = source.memRow(i);
        std::uint8_t* out = channel.memRow(i);
        for (int x = 0; x < width; ++x) {
            // Component -1 (Y) takes the luminance of the pixel. For example, R 100, G 50, B 0
            // gives (300 + 300 + 0) / 10 = 60, and that value indexes all three tables.
            const int v = component >= 0 ? in[component] : luminanceOf(in[2], in[1], in[0]);
            out[0] = tb[v];
            out[1] = tg[v];
            out[2] = tr[v];
            in += 3;
            out += 3;
        }
    }
}

}  // namespace

bool processChannel(const Image& source, const ChannelSettings& settings, Image& channel) {
    if (source.isNull() || source.format() != PixelFormat::BGR24) {
        channel = Image();
        return false;
    }
    // The channel is remade only when it is null or its size or format differs. Otherwise the
    // existing buffer is overwritten.
    if (channel.isNull() || channel.width() != source.width() ||
        channel.height() != source.height() || channel.format() != PixelFormat::BGR24) {
        channel = Image::create(source.width(), source.height(), PixelFormat::BGR24);
        if (channel.isNull()) {
            return false;
        }
    }
    // Built once per call and only read by both row routines.
    const ChannelTables tables = channelTables(settings);
    if (settings.mode == MergeMode::MergeChannel) {
        const int component = memoryIndexOf(settings.component);
        // Each call of the lambda writes only the rows [begin, end) it is handed.
        runInTwoBands(source.height(), true, [&](int begin, int end) {
            tintRows(source, channel, tables, component, begin, end);
        });
    } else {
        runInTwoBands(source.height(), true,
                      [&](int begin, int end) { stackRows(source, channel, tables, begin, end); });
    }
    return true;
}

}  // namespace lumo
