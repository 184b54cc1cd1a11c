#pragma once

// The OME-XML description of an OME-TIFF: picture size, planes as channels (an RGB picture is
// one channel of three samples), physical pixel size, acquisition date and exposure. Written
// into the first directory of the file; read back from files, which are outside input.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/hls_color.h"

namespace lumo {

struct OmeChannel {
    std::string name;
    std::optional<Rgb> colour;
    bool operator==(const OmeChannel&) const = default;
};

struct OmeMetadata {
    int sizeX = 0;
    int sizeY = 0;
    bool rgb = false;                        // one channel of three interleaved samples
    std::vector<OmeChannel> channels;        // one per plane; one for RGB
    std::optional<double> physicalSize;      // of a square pixel, in physicalUnit
    std::string physicalUnit = "\xC2\xB5m";  // cm, mm, µm or nm
    std::string acquisitionDate;             // "2026-03-05T14:07:01"; empty when unknown
    std::optional<double> exposureSeconds;
    std::string uuid;  // "urn:uuid:..."
    std::string name;  // the image's name
    bool operator==(const OmeMetadata&) const = default;
};

inline constexpr std::size_t kMaxOmeXmlBytes = 1 << 20;
inline constexpr std::size_t kMaxOmeChannels = 64;

std::string omeXml(const OmeMetadata& metadata);

// The metadata of an OME-XML text: the first image's 8-bit pixels, with at most
// kMaxOmeChannels channels; empty for anything else (not OME, another sample type, sizes out
// of range, a text above kMaxOmeXmlBytes). Units other than the four lengths and s, ms, µs
// leave the value out.
std::optional<OmeMetadata> parseOmeXml(std::string_view text);

// A random (version 4) UUID as "urn:uuid:xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string newOmeUuid();

}  // namespace lumo
