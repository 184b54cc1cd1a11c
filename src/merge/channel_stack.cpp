/*
 * Turns loaded channels into one multi-plane TIFF. makeChannelStack checks the channels and sizes
 * a common canvas to the largest width and the largest height. It renders each channel into a
 * shifted grey plane through its tone and gamma table, and collects names, colours and the first
 * calibration, time and exposure found. hyperstackTiff and omeStackTiff describe the same planes
 * as an ImageJ hyperstack or with OME-XML. saveChannelStack picks one of them by the path, encodes
 * the planes and writes the file atomically. It returns an error text, which is empty on success.
 */
#include "merge/channel_stack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/atomic_file.h"
#include "document/picture_ome.h"
#include "imaging/image_file_type.h"
#include "merge/channel_process.h"
#include "merge/color_position.h"
#include "merge/tone_table.h"

namespace lumo {

// There is no colour step here, unlike channelTables: the plane stays grey and its colour is
// recorded separately through channelColour. The gamma table is consulted only when gamma is
// non-zero.
ToneTable planeTable(const ChannelSettings& s) {
    const bool tone = s.brightness != 0 || s.contrast != 0;
    const ToneTable toneSteps = toneTable(s.brightness, s.contrast);
    const ToneTable gammaSteps = toneGammaTable(s.gamma);
    ToneTable out{};
    for (int v = 0; v < 256; ++v) {
        const int toned = tone ? toneSteps[static_cast<std::size_t>(v)] : v;
        out[static_cast<std::size_t>(v)] = s.gamma != 0
                                               ? gammaSteps[static_cast<std::size_t>(toned)]
                                               : static_cast<std::uint8_t>(toned);
    }
    return out;
}

Rgb channelColour(const ChannelSettings& s) {
    if (s.mode == MergeMode::MergeChannel) {
        return colorOfPosition(s.colorPosition);
    }
    // Stack RGB with exactly one kept plane gets that plane's pure colour; only green kept gives
    // (0, 255, 0). No kept plane, or two or three, gives white.
    const int kept = int{s.inputRed} + int{s.inputGreen} + int{s.inputBlue};
    if (kept != 1) {
        return {255, 255, 255};
    }
    return {s.inputRed ? 255 : 0, s.inputGreen ? 255 : 0, s.inputBlue ? 255 : 0};
}

namespace {

// The value a source pixel gives before the table: Merge Channel's component (or Y); Stack
// RGB's luminance of the kept planes. A grey source has one value for every component.
int sourceValue(const std::uint8_t* p, bool grey, const ChannelSettings& s) {
    if (grey) {
        return p[0];
    }
    const int blue = p[0];
    const int green = p[1];
    const int red = p[2];
    if (s.mode == MergeMode::MergeChannel) {
        switch (s.component) {
            case SourceComponent::R:
                return red;
            case SourceComponent::G:
                return green;
            case SourceComponent::B:
                return blue;
            case SourceComponent::Y:
                break;
        }
        return luminanceOf(red, green, blue);
    }
    const int kept = int{s.inputRed} + int{s.inputGreen} + int{s.inputBlue};
    if (kept == 1) {
        // A single kept plane gives its raw value. Several kept planes give the luminance with
        // dropped planes counted as 0. For example, red and green kept of R 200, G 100, B 50 gives
        // (600 + 600 + 0) / 10 = 120.
        return s.inputRed ? red : s.inputGreen ? green : blue;
    }
    return luminanceOf(s.inputRed ? red : 0, s.inputGreen ? green : 0, s.inputBlue ? blue : 0);
}

// The channel's plane on a canvas of the given size, shifted as the composite shifts it.
Image placedPlane(const StackChannel& channel, int width, int height) {
    Image plane = Image::create(width, height, PixelFormat::Gray8);
    if (plane.isNull()) {
        return plane;
    }
    // Zeroed first, so canvas parts that the shifted source does not cover stay black.
    std::memset(plane.bits(), 0, plane.byteSize());
    const Image& source = *channel.source;
    const bool grey = source.format() == PixelFormat::Gray8;
    const int step = grey ? 1 : 3;
    const ToneTable table = planeTable(channel.settings);
    const int dx = channel.settings.dx;
    const int dy = channel.settings.dy;
    // Canvas columns [first, last) receive source columns shifted by dx. For example, canvas width
    // 100, source width 80 and dx -10 give first 0 and last 70, reading source x 10 to 79. With dx
    // 30, the range is 30 to 100, since 110 is clamped to 100, reading source x 0 to 69.
    const int first = std::clamp(dx, 0, width);
    const int last =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{source.width()} + dx, 0, width));
    for (int row = 0; row < height; ++row) {
        // Canvas row r takes source row r - dy. Rows with no matching source row keep their zeros.
        const std::int64_t sourceRow = std::int64_t{row} - dy;
        if (sourceRow < 0 || sourceRow >= source.height()) {
            continue;
        }
        const std::uint8_t* in = source.memRow(static_cast<int>(sourceRow));
        std::uint8_t* out = plane.memRow(row);
        for (int x = first; x < last; ++x) {
            // The step is 1 byte per pixel for a grey source and 3 for BGR24.
            const std::uint8_t* p = in + static_cast<std::ptrdiff_t>(x - dx) * step;
            out[x] = table[static_cast<std::size_t>(sourceValue(p, grey, channel.settings))];
        }
    }
    return plane;
}

}  // namespace

ChannelStack makeChannelStack(std::span<const StackChannel> channels) {
    ChannelStack stack;
    if (channels.empty()) {
        stack.error = "No channel holds a picture: load a picture into a channel first.";
        return stack;
    }
    if (channels.size() > static_cast<std::size_t>(kMaxChannels)) {
        stack.error = "A channel file holds at most " + std::to_string(kMaxChannels) +
                      " channels: untick the channels that are not needed.";
        return stack;
    }
    int width = 0;
    int height = 0;
    for (const StackChannel& channel : channels) {
        const Image* source = channel.source;
        if (source == nullptr || source->isNull() ||
            (source->format() != PixelFormat::BGR24 && source->format() != PixelFormat::Gray8)) {
            stack.error = "Channel \"" + channel.name + "\" holds no picture.";
            return stack;
        }
        // The width and height may come from different channels. Smaller channels are zero-padded,
        // and a shift never widens the canvas, so shifted parts outside it are cut off.
        width = std::max(width, source->width());
        height = std::max(height, source->height());
    }
    // The size limit is checked as BGR24 for the common canvas before any plane is made.
    if (!Image::sizeAcceptable(static_cast<std::uint32_t>(width),
                               static_cast<std::uint32_t>(height), PixelFormat::BGR24)) {
        stack.error = "The channels together would be too large to save.";
        return stack;
    }
    for (const StackChannel& channel : channels) {
        Image plane = placedPlane(channel, width, height);
        if (plane.isNull()) {
            // The planes already made are dropped, so only the error remains.
            stack.planes.clear();
            stack.error = "Not enough memory to save the channels.";
            return stack;
        }
        stack.planes.push_back(std::move(plane));
        stack.names.push_back(channel.name);
        stack.colours.push_back(channelColour(channel.settings));
        const PictureRecord& record = channel.record;
        // First found wins for each item separately: the first channel with a calibration, the
        // first non-empty time and the first exposure, in channel order.
        if (!stack.calibration && record.calibration) {
            stack.calibration = record.calibration;
        }
        if (stack.taken.empty()) {
            stack.taken = record.taken;
        }
        if (!stack.exposure) {
            stack.exposure = record.exposure;
        }
    }
    return stack;
}

TiffPlanes hyperstackTiff(const ChannelStack& stack) {
    TiffPlanes out;
    out.planes = stack.planes;
    out.labels = stack.names;
    out.colours = stack.colours;
    out.resolution = tiffResolutionOf(stack.calibration);
    // The same count serves as both images and channels: one plane per channel.
    const std::string n = std::to_string(stack.planes.size());
    std::string description =
        "ImageJ=1.11a\nimages=" + n + "\nchannels=" + n + "\nhyperstack=true\nmode=composite\n";
    // The calibration's own lines (its unit) follow the stack's.
    const std::string& calibrated = out.resolution.description;
    // Everything after the first newline of the calibration's description is appended. A
    // description without a newline adds nothing.
    const std::size_t firstLine = calibrated.find('\n');
    if (firstLine != std::string::npos) {
        description += calibrated.substr(firstLine + 1);
    }
    description += "loop=false\n";
    out.description = description;
    // Cleared so that the text is written only once, through out.description.
    out.resolution.description.clear();
    out.software = "Lumo";
    return out;
}

TiffPlanes omeStackTiff(const ChannelStack& stack, const std::string& fileName) {
    OmePicture picture;
    if (!stack.planes.empty()) {
        picture.width = stack.planes.front().width();
        picture.height = stack.planes.front().height();
    }
    for (std::size_t c = 0; c < stack.planes.size(); ++c) {
        // makeChannelStack pushes planes, names and colours together, so index c is valid in all
        // three.
        picture.channels.push_back({stack.names[c], stack.colours[c]});
    }
    picture.calibration = stack.calibration;
    picture.taken = stack.taken;
    picture.exposure = stack.exposure;
    picture.fileName = fileName;
    TiffPlanes out;
    out.planes = stack.planes;
    out.resolution = tiffResolutionOf(stack.calibration);
    // The resolution values are kept, but their description is cleared, so the OME-XML is the only
    // description.
    out.resolution.description.clear();
    out.description = omeXml(omeMetadataOf(picture));
    out.software = "Lumo";
    return out;
}

std::string saveChannelStack(const ChannelStack& stack, const std::string& path) {
    if (!stack.ok()) {
        return stack.error;
    }
    // The OME metadata gets the name without its folder; "/data/a.ome.tif" gives "a.ome.tif", and
    // a path without a slash is used whole.
    const std::size_t slash = path.find_last_of('/');
    const EncodeResult file = encodeTiffPlanes(
        isOmeTiffPath(path)
            ? omeStackTiff(stack, slash == std::string::npos ? path : path.substr(slash + 1))
            : hyperstackTiff(stack));
    if (!file.ok()) {
        return "The channels could not be encoded (" + file.message + ").";
    }
    const WriteResult written = writeFileAtomically(path, file.bytes);
    if (!written.ok()) {
        return "The channels could not be written to " + path + ": " +
               (written.status == WriteStatus::DiskFull ? std::string("the disk is full")
                                                        : std::strerror(written.systemError)) +
               ".";
    }
    return {};
}

}  // namespace lumo
