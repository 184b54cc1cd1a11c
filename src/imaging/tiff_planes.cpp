/*
 * Builds a classic little-endian TIFF entirely in memory: an 8-byte header, then every plane's
 * pixels as one strip each, back to back, then one directory per plane. Entry carries a tag's
 * type, value count and its values already serialized; the small builders make entries and
 * writeDirectory sorts them, writes the 12-byte records, keeps values of at most four bytes inline
 * and appends longer ones after the directory, patching their offsets. encodeTiffPlanes validates
 * the planes, writes the pixels, then chains the directories by patching each next-directory
 * pointer, starting with the header's first-directory offset at byte 4.
 */
#include "imaging/tiff_planes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace lumo {
namespace {

// TIFF field type codes, written into each entry's type field.
enum TagType : std::uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

// `count` is the number of values of `type`, not bytes: three shorts give count 3 and 6 data
// bytes.
struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::vector<std::uint8_t> data;  // little-endian values
};

// Low byte first; bits above 16 are dropped, so shorts() silently truncates larger values.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Overwrites four bytes already present in `out` at `at`, low byte first; used to fill in offsets
// once the position they point to is known.
void set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) {
        out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
}

Entry shorts(std::uint16_t tag, std::vector<std::uint32_t> values) {
    Entry e{tag, kShort, static_cast<std::uint32_t>(values.size()), {}};
    for (std::uint32_t v : values) {
        put16(e.data, v);
    }
    return e;
}

Entry longs(std::uint16_t tag, const std::vector<std::uint32_t>& values) {
    Entry e{tag, kLong, static_cast<std::uint32_t>(values.size()), {}};
    for (std::uint32_t v : values) {
        put32(e.data, v);
    }
    return e;
}

// The count includes the terminating NUL: "abc" gives count 4, which still fits inline.
Entry ascii(std::uint16_t tag, const std::string& text) {
    Entry e{tag, kAscii, static_cast<std::uint32_t>(text.size() + 1), {}};
    e.data.assign(text.begin(), text.end());
    e.data.push_back(0);
    return e;
}

// A positive value as a fraction with a power-of-ten denominator, as exact as 32 bits allow.
Entry rational(std::uint16_t tag, double value) {
    // Non-finite, non-positive or too-large resolutions fall back to 72.
    if (!std::isfinite(value) || value <= 0.0 || value >= 4.0e9) {
        value = 72.0;
    }
    std::uint32_t denominator = 1;
    // The denominator grows by tens while the numerator stays below 4e9, capped at 1,000,000: 300
    // ends at 1,000,000 (numerator 300,000,000), while 1e6 stops at 1000 because 1e6 × 1000 × 10
    // would reach 1e10.
    while (denominator < 1000000 && value * denominator * 10.0 < 4.0e9) {
        denominator *= 10;
    }
    // The floor of 1 keeps tiny values from becoming 0: 1e-9 × 1,000,000 rounds to 0 and is
    // written as 1/1000000.
    const auto numerator =
        static_cast<std::uint32_t>(std::max(1.0, std::round(value * denominator)));
    Entry e{tag, kRational, 1, {}};
    put32(e.data, numerator);
    put32(e.data, denominator);
    return e;
}

// The private metadata block of multichannel stacks: a header of (type, count) pairs after a
// magic number, then each item; its companion tag lists the byte count of the header and of
// every item.
void metadataEntries(const TiffPlanes& in, std::vector<Entry>& entries) {
    constexpr std::uint32_t kMagic = 0x494a494a;   // "IJIJ"
    constexpr std::uint32_t kLabels = 0x6c61626c;  // "labl"
    constexpr std::uint32_t kLuts = 0x6c757473;    // "luts"
    // `header` gathers the magic and the (type, count) pairs, `body` the item bytes, `counts` each
    // item's byte size; the header's own size is put in front once it is complete.
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> body;
    std::vector<std::uint32_t> counts;
    put32(header, kMagic);
    if (!in.labels.empty()) {
        put32(header, kLabels);
        put32(header, static_cast<std::uint32_t>(in.labels.size()));
        for (const std::string& label : in.labels) {
            // UTF-16 in the file's byte order; the labels are plain text.
            for (unsigned char c : label) {
                // Each byte becomes one 16-bit unit, and every byte of a multi-byte UTF-8
                // character becomes its own '?', so the byte count is always label.size() × 2.
                put16(body, c < 0x80 ? c : '?');
            }
            counts.push_back(static_cast<std::uint32_t>(label.size() * 2));
        }
    }
    if (!in.colours.empty()) {
        put32(header, kLuts);
        put32(header, static_cast<std::uint32_t>(in.colours.size()));
        for (const Rgb& c : in.colours) {
            for (int component : {c.red, c.green, c.blue}) {
                for (int v = 0; v < 256; ++v) {
                    // Each colour gives three 256-entry ramps rising from 0 to the component, with
                    // integer division: component 128 at v = 128 gives 16384 / 255 = 64; 3 × 256 =
                    // 768 bytes per colour.
                    body.push_back(static_cast<std::uint8_t>(v * component / 255));
                }
            }
            counts.push_back(768);
        }
    }
    // With neither labels nor colours only the magic would be left, so neither private tag is
    // written.
    if (counts.empty()) {
        return;
    }
    // Tag 50839 holds the header followed by every item, and tag 50838 lists the header's size
    // first, then each item's size in the same order.
    counts.insert(counts.begin(), static_cast<std::uint32_t>(header.size()));
    header.insert(header.end(), body.begin(), body.end());
    entries.push_back(longs(50838, counts));
    entries.push_back(
        Entry{50839, kByte, static_cast<std::uint32_t>(header.size()), std::move(header)});
}

// Appends one directory at the end of `out` (word aligned) and returns its offset.
std::uint32_t writeDirectory(std::vector<Entry>& entries, std::vector<std::uint8_t>& out) {
    // TIFF readers expect entries in ascending tag order; sorting here lets callers append
    // optional tags in any order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    // A directory must begin at an even offset.
    if (out.size() % 2 != 0) {
        out.push_back(0);
    }
    const auto at = static_cast<std::uint32_t>(out.size());
    put16(out, static_cast<std::uint32_t>(entries.size()));
    // `extra` is where out-of-line values start: after the 2-byte entry count (already in `out`),
    // 12 bytes per entry and the 4-byte next pointer.
    std::size_t extra = out.size() + entries.size() * 12 + 4;
    std::vector<std::size_t> pointers;
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        // Values of four bytes or fewer sit in the value field itself, left-aligned and
        // zero-padded; a pointer of 0 marks them, since offset 0 is the header and never a value
        // field.
        if (e.data.size() <= 4) {
            std::uint8_t inline4[4] = {};
            std::memcpy(inline4, e.data.data(), e.data.size());
            out.insert(out.end(), inline4, inline4 + 4);
            pointers.push_back(0);
        } else {
            pointers.push_back(out.size());
            put32(out, 0);
        }
    }
    put32(out, 0);  // next directory, set by the caller
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (pointers[i] == 0) {
            continue;
        }
        // Each out-of-line value is padded with a zero byte to an even offset, then its
        // placeholder is patched to point there.
        extra += extra % 2;
        out.resize(extra);
        set32(out, pointers[i], static_cast<std::uint32_t>(extra));
        out.insert(out.end(), entries[i].data.begin(), entries[i].data.end());
        extra = out.size();
    }
    return at;
}

}  // namespace

EncodeResult encodeTiffPlanes(const TiffPlanes& in) {
    if (in.planes.empty() || in.planes.front().isNull()) {
        return encodeFailure(CodecStatus::EncodeFailed, "no picture");
    }
    const Image& first = in.planes.front();
    // Only the first plane's format decides RGB; the loop below requires every other plane to have
    // the same format and size.
    const bool rgb = first.format() == PixelFormat::BGR24;
    if (rgb && in.planes.size() != 1) {
        return encodeFailure(CodecStatus::EncodeFailed, "an RGB picture is written alone");
    }
    for (const Image& plane : in.planes) {
        if (plane.isNull() || plane.width() != first.width() || plane.height() != first.height() ||
            plane.format() != first.format()) {
            return encodeFailure(CodecStatus::EncodeFailed, "planes of different sizes");
        }
    }
    // Labels and colours are optional, but when given there must be exactly one per plane.
    if ((!in.labels.empty() && in.labels.size() != in.planes.size()) ||
        (!in.colours.empty() && in.colours.size() != in.planes.size())) {
        return encodeFailure(CodecStatus::EncodeFailed, "labels or colours do not match planes");
    }
    const int samples = rgb ? 3 : 1;
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(first.width()) * samples;
    const std::uint64_t planeBytes = rowBytes * static_cast<std::uint64_t>(first.height());
    const std::uint64_t pixelBytes = planeBytes * in.planes.size();
    // A fixed allowance for directories and metadata is added to the pixel bytes; if the sum
    // passes the 32-bit range the file is refused, since every offset is 32-bit. The same sum
    // sizes the reserve.
    const std::uint64_t metadataBytes = in.description.size() + in.labels.size() * 1024 +
                                        in.colours.size() * 800 + in.planes.size() * 512 + 4096;
    if (pixelBytes + metadataBytes > std::numeric_limits<std::uint32_t>::max()) {
        return encodeFailure(CodecStatus::TooLarge, "too large for a TIFF file");
    }
    EncodeResult result;
    std::vector<std::uint8_t>& out = result.bytes;
    try {
        out.reserve(static_cast<std::size_t>(8 + pixelBytes + metadataBytes));
        // "II" marks little-endian, 42 the TIFF version, and the zero first-directory offset at
        // bytes 4 to 7 is patched after the first directory is written.
        out.insert(out.end(), {'I', 'I', 42, 0, 0, 0, 0, 0});
        for (const Image& plane : in.planes) {
            for (int y = 0; y < plane.height(); ++y) {
                const std::uint8_t* row = plane.row(y);
                if (!rgb) {
                    out.insert(out.end(), row, row + rowBytes);
                    continue;
                }
                for (int x = 0; x < plane.width(); ++x) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
                    // BGR24 stores blue first, TIFF RGB wants red first, so each pixel's bytes are
                    // reversed.
                    out.insert(out.end(), {p[2], p[1], p[0]});
                }
            }
        }
        // Position of the 4-byte next-directory pointer still to be filled; it starts at the
        // header's first-directory offset.
        std::size_t previousNext = 4;
        for (std::size_t i = 0; i < in.planes.size(); ++i) {
            const auto width = static_cast<std::uint32_t>(first.width());
            const auto height = static_cast<std::uint32_t>(first.height());
            // Every directory describes one whole-plane, uncompressed strip (RowsPerStrip equals
            // the height) found at 8 + planeBytes × i, chunky layout, RGB or BlackIsZero
            // photometric.
            std::vector<Entry> entries{
                longs(254, {0}),
                longs(256, {width}),
                longs(257, {height}),
                shorts(258, std::vector<std::uint32_t>(static_cast<std::size_t>(samples), 8)),
                shorts(259, {1}),
                shorts(262, {rgb ? 2u : 1u}),
                longs(273, {static_cast<std::uint32_t>(8 + planeBytes * i)}),
                shorts(277, {static_cast<std::uint32_t>(samples)}),
                longs(278, {height}),
                longs(279, {static_cast<std::uint32_t>(planeBytes)}),
                rational(282, in.resolution.pixelsPerUnit),
                rational(283, in.resolution.pixelsPerUnit),
                shorts(284, {1}),
                shorts(296, {static_cast<std::uint32_t>(in.resolution.unit)}),
            };
            if (i == 0) {
                if (!in.description.empty()) {
                    entries.push_back(ascii(270, in.description));
                }
                if (!in.software.empty()) {
                    entries.push_back(ascii(305, in.software));
                }
                metadataEntries(in, entries);
            }
            const std::size_t count = entries.size();
            const std::uint32_t at = writeDirectory(entries, out);
            set32(out, previousNext, at);
            // The next pointer follows the 2-byte count and count × 12 bytes of records: a
            // directory at 1000 with 14 entries has it at 1170. The last directory's pointer stays
            // 0, ending the chain.
            previousNext = at + 2 + count * 12;
        }
    } catch (const std::bad_alloc&) {
        return encodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    return result;
}

}  // namespace lumo
