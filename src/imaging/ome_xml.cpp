/*
 * Writes and reads the OME-XML block of an 8-bit OME-TIFF. omeXml builds the text in one pass from
 * an OmeMetadata, escaping each string it takes from the metadata. parseOmeXml walks the text's
 * start tags with nextTag, reads values through attribute and numberAttribute, and fills the same
 * struct. The reader is a small tag scanner, not a full XML parser: it skips end tags, comments
 * and declarations, and tracks structure only by the order in which tags appear. newOmeUuid
 * supplies the identifier that omeXml puts on the root and on each TiffData.
 */
#include "imaging/ome_xml.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

namespace lumo {
namespace {

// Makes text fit inside a double-quoted attribute or an element body. The four markup characters
// become entities, newline, carriage return and tab become a space, and other bytes below 0x20 are
// dropped. Bytes of 0x80 and above pass through, so UTF-8 text survives. Single quotes stay as
// they are; every attribute written here is double-quoted.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
            case '\r':
            case '\t':
                out += ' ';
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20) {
                    out += c;
                }
        }
    }
    return out;
}

// Twelve significant digits: a size computed in metres and divided back into its unit reads as
// the number the user gave.
std::string number(double value) {
    // to_chars with general format and precision 12 picks fixed or exponent form and drops
    // trailing zeros, so a quotient such as 0.64500000000000002 is written as 0.645. A failed
    // conversion writes 0 rather than an empty attribute.
    char text[64];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 12);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// OME colours are signed 32-bit RGBA.
std::int32_t packedColour(Rgb c) {
    // Red goes in the top byte and an opaque alpha in the lowest. The unsigned word is then read
    // as signed, so pure red (255, 0, 0) packs to 0xFF0000FF and is written as -16776961.
    const std::uint32_t v = static_cast<std::uint32_t>(c.red) << 24 |
                            static_cast<std::uint32_t>(c.green) << 16 |
                            static_cast<std::uint32_t>(c.blue) << 8 | 0xFFu;
    return static_cast<std::int32_t>(v);
}

Rgb unpackedColour(std::int64_t value) {
    // Truncating to 32 bits first makes both spellings of a colour decode alike: -16776961 and
    // 4278190335 each become 0xFF0000FF, which is red 255, green 0, blue 0. The alpha byte is
    // ignored.
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<int>(v >> 24 & 0xFF), static_cast<int>(v >> 16 & 0xFF),
            static_cast<int>(v >> 8 & 0xFF)};
}

// One start tag of the text: its local name (any prefix dropped) and its attributes.
struct Tag {
    // Both views point into the text given to nextTag, so that text must outlive the Tag.
    // attributes runs from the end of the name up to, but not including, the closing '>', and for
    // a self-closing tag it still holds the trailing '/'.
    std::string_view name;
    std::string_view attributes;
    std::size_t end = 0;  // one past '>'
};

// The next start tag at or after `from`; false at the end or on a broken tag.
bool nextTag(std::string_view text, std::size_t from, Tag& tag) {
    while (true) {
        const std::size_t open = text.find('<', from);
        // A '<' as the last byte cannot begin a tag, so it ends the scan just as a missing '<'
        // does.
        if (open == std::string_view::npos || open + 1 >= text.size()) {
            return false;
        }
        const char first = text[open + 1];
        // Declarations, comments and end tags carry nothing that is read here, so the scan resumes
        // after their first '>'.
        if (first == '?' || first == '!' || first == '/') {
            const std::size_t close = text.find('>', open);
            if (close == std::string_view::npos) {
                return false;
            }
            from = close + 1;
            continue;
        }
        std::size_t i = open + 1;
        // The name runs to the first whitespace, '>' or '/', so <Plane/> yields the name Plane.
        while (i < text.size() && text[i] != ' ' && text[i] != '>' && text[i] != '/' &&
               text[i] != '\n' && text[i] != '\t' && text[i] != '\r') {
            ++i;
        }
        std::string_view name = text.substr(open + 1, i - open - 1);
        // A namespace prefix is dropped, so ome:Pixels and Pixels both match "Pixels" in
        // parseOmeXml.
        if (const std::size_t colon = name.rfind(':'); colon != std::string_view::npos) {
            name.remove_prefix(colon + 1);
        }
        char quote = 0;
        std::size_t j = i;
        // Tracks the open quote so that a '>' inside a value, as in Name="a>b", does not end the
        // tag. A quote of the other kind inside a value is ignored.
        for (; j < text.size(); ++j) {
            const char c = text[j];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // An unterminated tag, or a quote that is never closed, ends the whole scan instead of
        // returning a partial tag.
        if (j >= text.size()) {
            return false;
        }
        tag.name = name;
        tag.attributes = text.substr(i, j - i);
        tag.end = j + 1;
        return true;
    }
}

// Replaces only the five predefined entities; numeric references such as &#38; and a bare '&' are
// copied unchanged. Each replacement skips the whole entity, so &amp;lt; becomes &lt; and is not
// decoded a second time.
std::string unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i).starts_with(entity)) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            out += text[i++];
        }
    }
    return out;
}

// Returns the unescaped value of key="value" or key='value' in a tag's attribute text, allowing
// spaces around '='. A hit counts only when it starts the text or follows whitespace, and is
// followed by '='. Otherwise the search goes on past it.
std::optional<std::string> attribute(std::string_view attributes, std::string_view key) {
    std::size_t at = 0;
    while ((at = attributes.find(key, at)) != std::string_view::npos) {
        // Searching for SizeX in PhysicalSizeX="0.5" SizeX="640" first hits inside PhysicalSizeX,
        // after an 'l', and skips it. The second hit follows a space and gives 640. A search for
        // PhysicalSizeX also hits PhysicalSizeXUnit, which fails the '=' test.
        const bool startsWord = at == 0 || attributes[at - 1] == ' ' ||
                                attributes[at - 1] == '\n' || attributes[at - 1] == '\t' ||
                                attributes[at - 1] == '\r';
        std::size_t i = at + key.size();
        while (i < attributes.size() && attributes[i] == ' ') {
            ++i;
        }
        if (startsWord && i < attributes.size() && attributes[i] == '=') {
            ++i;
            while (i < attributes.size() && attributes[i] == ' ') {
                ++i;
            }
            // The closing quote must match the opening one, so an apostrophe inside a
            // double-quoted value belongs to the value.
            if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
                const std::size_t close = attributes.find(attributes[i], i + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                return unescaped(attributes.substr(i + 1, close - i - 1));
            }
            // A matching key with an unquoted or missing value ends the search with no result; any
            // later copy of the key is not looked at.
            return std::nullopt;
        }
        at += key.size();
    }
    return std::nullopt;
}

// Gives a T only when the whole value is a number. 640 parses, while 640px, an empty value or a
// leading space give nothing. from_chars reports an out-of-range value as an error, so an
// oversized int is refused instead of wrapping.
template <typename T>
std::optional<T> numberAttribute(std::string_view attributes, std::string_view key) {
    const std::optional<std::string> text = attribute(attributes, key);
    if (!text) {
        return std::nullopt;
    }
    T value{};
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

bool knownLengthUnit(std::string_view unit) {
    return unit == "cm" || unit == "mm" || unit == "\xC2\xB5m" || unit == "nm";
}

}  // namespace

// Writes one Image holding one Pixels element in XYCZT order, with Z and T always 1. An RGB
// picture is one interleaved plane with SizeC 3. Otherwise each channel is its own plane, stored
// in the TIFF directory of the same index.
std::string omeXml(const OmeMetadata& m) {
    const std::string unit = escaped(m.physicalUnit);
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<OME xmlns=\"http://www.openmicroscopy.org/Schemas/OME/2016-06\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.openmicroscopy.org/Schemas/OME/2016-06 "
        "http://www.openmicroscopy.org/Schemas/OME/2016-06/ome.xsd\" Creator=\"Lumo\"";
    if (!m.uuid.empty()) {
        x += " UUID=\"" + escaped(m.uuid) + "\"";
    }
    x += ">\n<Image ID=\"Image:0\" Name=\"" + escaped(m.name) + "\">\n";
    if (!m.acquisitionDate.empty()) {
        x += "<AcquisitionDate>" + escaped(m.acquisitionDate) + "</AcquisitionDate>\n";
    }
    // planes counts TIFF directories: 1 for RGB, otherwise one per channel. With two channels and
    // rgb false, SizeC is 2, and two TiffData and two Plane elements follow.
    const std::size_t planes = m.rgb ? 1 : m.channels.size();
    x += "<Pixels ID=\"Pixels:0\" DimensionOrder=\"XYCZT\" Type=\"uint8\" SignificantBits=\"8\"";
    x += " SizeX=\"" + std::to_string(m.sizeX) + "\" SizeY=\"" + std::to_string(m.sizeY) +
         "\" SizeC=\"" + std::to_string(m.rgb ? 3 : planes) +
         "\" SizeZ=\"1\" SizeT=\"1\" BigEndian=\"false\"";
    if (m.rgb) {
        x += " Interleaved=\"true\"";
    }
    if (m.physicalSize) {
        const std::string size = number(*m.physicalSize);
        x += " PhysicalSizeX=\"" + size + "\" PhysicalSizeXUnit=\"" + unit + "\" PhysicalSizeY=\"" +
             size + "\" PhysicalSizeYUnit=\"" + unit + "\"";
    }
    x += ">\n";
    // This loop is also bounded by planes, so for an RGB picture only the first channel is
    // written, with SamplesPerPixel 3.
    for (std::size_t c = 0; c < m.channels.size() && c < planes; ++c) {
        const OmeChannel& channel = m.channels[c];
        x += "<Channel ID=\"Channel:0:" + std::to_string(c) + "\" Name=\"" + escaped(channel.name) +
             "\" SamplesPerPixel=\"" + (m.rgb ? "3" : "1") + "\"";
        if (channel.colour) {
            x += " Color=\"" + std::to_string(packedColour(*channel.colour)) + "\"";
        }
        x += "/>\n";
    }
    for (std::size_t c = 0; c < planes; ++c) {
        x += "<TiffData IFD=\"" + std::to_string(c) + "\" FirstC=\"" + std::to_string(c) +
             "\" FirstZ=\"0\" FirstT=\"0\" PlaneCount=\"1\">";
        // The UUID element ties each plane to this file by name and identifier. Without a root
        // UUID it is left out, and the TiffData stays empty.
        if (!m.uuid.empty()) {
            x += "<UUID FileName=\"" + escaped(m.name) + "\">" + escaped(m.uuid) + "</UUID>";
        }
        x += "</TiffData>\n";
    }
    for (std::size_t c = 0; c < planes; ++c) {
        x += "<Plane TheC=\"" + std::to_string(c) + "\" TheZ=\"0\" TheT=\"0\"";
        if (m.exposureSeconds) {
            x += " ExposureTime=\"" + number(*m.exposureSeconds) + "\" ExposureTimeUnit=\"s\"";
        }
        x += "/>\n";
    }
    x += "</Pixels>\n</Image>\n</OME>\n";
    return x;
}

// Scans start tags in order and keeps its state in flags. Nothing before the OME root counts, the
// first Image opens the section that is read, and a second Image stops the scan. Channel and Plane
// count only after the first Pixels. A missing Pixels, a Type other than uint8 or a size that is
// not positive empties the whole result. A bad unit, exposure or colour only leaves that field
// out.
std::optional<OmeMetadata> parseOmeXml(std::string_view text) {
    if (text.size() > kMaxOmeXmlBytes) {
        return std::nullopt;
    }
    OmeMetadata m;
    bool seenOme = false;
    bool inImage = false;
    bool seenPixels = false;
    bool seenPlane = false;
    int samplesOfFirst = 1;
    Tag tag;
    for (std::size_t at = 0; nextTag(text, at, tag); at = tag.end) {
        if (tag.name == "OME") {
            seenOme = true;
            m.uuid = attribute(tag.attributes, "UUID").value_or("");
        } else if (!seenOme) {
            continue;
        } else if (tag.name == "Image") {
            if (inImage) {
                break;  // the first image only
            }
            inImage = true;
            m.name = attribute(tag.attributes, "Name").value_or("");
        } else if (!inImage) {
            continue;
        } else if (tag.name == "AcquisitionDate") {
            // The date is the text up to the next '<'. Text longer than 64 bytes is ignored, not
            // truncated.
            const std::size_t close = text.find('<', tag.end);
            if (close != std::string_view::npos && close - tag.end <= 64) {
                m.acquisitionDate = unescaped(text.substr(tag.end, close - tag.end));
            }
        } else if (tag.name == "Pixels" && !seenPixels) {
            seenPixels = true;
            const auto x = numberAttribute<int>(tag.attributes, "SizeX");
            const auto y = numberAttribute<int>(tag.attributes, "SizeY");
            // Sizes must parse as whole positive ints, so SizeX="0", SizeX="-5" or Type="uint16"
            // rejects the file.
            if (!x || !y || *x <= 0 || *y <= 0 ||
                attribute(tag.attributes, "Type").value_or("") != "uint8") {
                return std::nullopt;
            }
            m.sizeX = *x;
            m.sizeY = *y;
            const auto size = numberAttribute<double>(tag.attributes, "PhysicalSizeX");
            // A missing unit falls back to the same default as OmeMetadata::physicalUnit. The size
            // is kept only when it is finite, positive and in a unit that knownLengthUnit accepts.
            // Only the X size is read; the struct holds one size for a square pixel.
            const std::string unit =
                attribute(tag.attributes, "PhysicalSizeXUnit").value_or("\xC2\xB5m");
            if (size && std::isfinite(*size) && *size > 0.0 && knownLengthUnit(unit)) {
                m.physicalSize = *size;
                m.physicalUnit = unit;
            }
        } else if (tag.name == "Channel" && seenPixels) {
            // Refusing the whole file bounds the vector: when 64 channels are already held, the
            // 65th Channel tag gives no result.
            if (m.channels.size() == kMaxOmeChannels) {
                return std::nullopt;
            }
            OmeChannel channel;
            channel.name = attribute(tag.attributes, "Name").value_or("");
            if (const auto colour = numberAttribute<std::int64_t>(tag.attributes, "Color")) {
                channel.colour = unpackedColour(*colour);
            }
            // Only the first channel's SamplesPerPixel is kept, and it decides rgb below.
            if (m.channels.empty()) {
                samplesOfFirst =
                    numberAttribute<int>(tag.attributes, "SamplesPerPixel").value_or(1);
            }
            m.channels.push_back(std::move(channel));
        } else if (tag.name == "Plane" && seenPixels && !seenPlane) {
            seenPlane = true;  // the first plane's exposure stands for the picture
            const auto time = numberAttribute<double>(tag.attributes, "ExposureTime");
            const std::string unit = attribute(tag.attributes, "ExposureTimeUnit").value_or("s");
            // The unit scales the exposure to seconds, so 20 with unit ms gives 0.02. An unknown
            // unit gives a scale of 0, which fails the test below and leaves the exposure unset.
            const double scale = unit == "s"           ? 1.0
                                 : unit == "ms"        ? 1e-3
                                 : unit == "\xC2\xB5s" ? 1e-6
                                                       : 0.0;
            if (time && std::isfinite(*time) && *time >= 0.0 && scale > 0.0) {
                m.exposureSeconds = *time * scale;
            }
        }
    }
    if (!seenPixels) {
        return std::nullopt;
    }
    // rgb holds only for exactly one channel of three samples. A three-sample channel followed by
    // others reads as separate planes.
    m.rgb = m.channels.size() == 1 && samplesOfFirst == 3;
    return m;
}

// Fills 16 bytes from four 32-bit draws, lowest byte first, then sets the version and variant
// bits.
std::string newOmeUuid() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t v = device();
        for (std::size_t k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    }
    // The high nibble of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10,
    // the variant. These are the 4 and the y of the documented form.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    std::string out = "urn:uuid:";
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 hex groups. hex holds two digits
        // plus the terminating nul.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

}  // namespace lumo
