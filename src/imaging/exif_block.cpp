/*
 * Builds and parses the TIFF-structured Exif block used in a JPEG APP1 segment or a TIFF file.
 * buildExifTiff lays out a little-endian header, then IFD0 with the names, the date and a pointer
 * to the Exif IFD, then the Exif IFD with the capture fields, then one data area for every value
 * longer than four bytes. parseExifTiff walks the same structure in either byte order through
 * Reader; readIfd bounds-checks each value before it is fetched. The JPEG variants only add or
 * check the six-byte prefix around that block.
 */
#include "imaging/exif_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace lumo {
namespace {

// This is the prefix of the APP1 payload; the TIFF offsets count from the byte after it.
constexpr std::uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

enum FieldType : std::uint16_t {
    kByte = 1,
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kUndefined = 7,
    kSLong = 9,
    kSRational = 10,
    kIfd = 13,
};

// count is in units of the type. value holds the raw bytes, placed inline when they take at most
// four bytes and in the data area otherwise.
struct IfdEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::vector<std::uint8_t> value;  // already in little-endian order
    std::uint32_t count;
};

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::vector<std::uint8_t> asciiValue(const std::string& text) {
    std::vector<std::uint8_t> v(text.begin(), text.end());
    v.push_back(0);
    return v;
}

std::vector<std::uint8_t> rationalValue(ExifRational r) {
    std::vector<std::uint8_t> v(8);
    put32(v, 0, r.numerator);
    put32(v, 4, r.denominator);
    return v;
}

// Caps MakerNote and UserComment at kMaxExifTextBytes, so one field cannot grow the block without
// bound.
std::vector<std::uint8_t> cut(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kMaxExifTextBytes))};
}

// Bounded little/big-endian view of the block.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Needs the 8-byte header: II or MM selects the byte order, and 42 must follow, read in that
    // order.
    bool init() {
        if (bytes_.size() < 8) {
            return false;
        }
        if (bytes_[0] == 'I' && bytes_[1] == 'I') {
            little_ = true;
        } else if (bytes_[0] == 'M' && bytes_[1] == 'M') {
            little_ = false;
        } else {
            return false;
        }
        return u16(2) == 42;
    }

    // The check is written as a subtraction, so a huge offset or size cannot wrap. u16, u32 and
    // slice do no checks of their own and rely on has.
    bool has(std::uint64_t offset, std::uint64_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint16_t u16(std::size_t at) const {
        return little_ ? static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8)
                       : static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int shift = little_ ? 8 * i : 8 * (3 - i);
            v |= static_cast<std::uint32_t>(bytes_[at + i]) << shift;
        }
        return v;
    }
    std::span<const std::uint8_t> slice(std::size_t at, std::size_t size) const {
        return bytes_.subspan(at, size);
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool little_ = true;
};

// A result of 0 marks a type this code does not read, and readIfd skips those entries.
std::size_t typeSize(std::uint16_t type) {
    switch (type) {
        case kByte:
        case kAscii:
        case kUndefined:
            return 1;
        case kShort:
            return 2;
        case kLong:
        case kSLong:
        case kIfd:
            return 4;
        case kRational:
        case kSRational:
            return 8;
        default:
            return 0;
    }
}

struct RawEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::size_t valueAt;  // offset of the value bytes, bounds checked
    std::size_t valueSize;
};

// Every well-formed entry of the IFD at offset; at most a few hundred are looked at.
std::vector<RawEntry> readIfd(const Reader& r, std::uint32_t offset) {
    std::vector<RawEntry> entries;
    if (!r.has(offset, 2)) {
        return entries;
    }
    const std::uint16_t count = r.u16(offset);
    // More than 512 entries, or a table running past the end, gives an empty list for the whole
    // IFD.
    if (count > 512 || !r.has(offset + 2ULL, count * 12ULL)) {
        return entries;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = offset + 2 + i * 12ULL;
        RawEntry e{r.u16(at), r.u16(at + 2), r.u32(at + 4), 0, 0};
        const std::size_t unit = typeSize(e.type);
        if (unit == 0) {
            continue;
        }
        const std::uint64_t size = static_cast<std::uint64_t>(e.count) * unit;
        // Values of up to four bytes sit in the entry's own offset field; larger ones live at the
        // stored offset. For example, an ASCII count of 20 is read from the offset held in bytes 8
        // to 11.
        const std::uint64_t valueAt = size <= 4 ? at + 8 : r.u32(at + 8);
        if (!r.has(valueAt, size)) {
            continue;
        }
        e.valueAt = static_cast<std::size_t>(valueAt);
        e.valueSize = static_cast<std::size_t>(size);
        entries.push_back(e);
    }
    return entries;
}

std::optional<std::string> asciiField(const Reader& r, const RawEntry& e) {
    if (e.type != kAscii && e.type != kUndefined) {
        return std::nullopt;
    }
    // Reads at most kMaxExifTextBytes and stops at the first NUL. Any other type yields nullopt.
    const auto bytes = r.slice(e.valueAt, std::min(e.valueSize, kMaxExifTextBytes));
    std::string text(bytes.begin(), bytes.end());
    const auto nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> bytesField(const Reader& r, const RawEntry& e) {
    if (e.type != kUndefined && e.type != kByte && e.type != kAscii) {
        return std::nullopt;
    }
    const auto bytes = r.slice(e.valueAt, std::min(e.valueSize, kMaxExifTextBytes));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

std::string exifDateTime(const std::tm& time) {
    char buffer[32];
    // Each part is taken modulo its width, so the text keeps the YYYY:MM:DD HH:MM:SS form and fits
    // the buffer.
    std::snprintf(buffer, sizeof buffer, "%04d:%02d:%02d %02d:%02d:%02d",
                  (time.tm_year + 1900) % 10000, (time.tm_mon + 1) % 100, time.tm_mday % 100,
                  time.tm_hour % 100, time.tm_min % 100, time.tm_sec % 100);
    return buffer;
}

ExifRational exposureFraction(std::uint32_t units, std::uint32_t scale) {
    // A zero on either side gives 0/1. When scale is at least units, the result is 1 over the
    // truncated quotient: units 1 and scale 250 give 1/250.
    if (units == 0 || scale == 0) {
        return {0, 1};
    }
    const std::uint32_t n = scale / units;
    if (n >= 1) {
        return {1, n};
    }
    // Over one second the integer ratio would be 0 (a division by zero for every reader).
    const std::uint32_t divisor = std::gcd(units, scale);
    // Reduced by the gcd: units 10 and scale 4 give 5/2.
    return {units / divisor, scale / divisor};
}

std::vector<std::uint8_t> buildExifTiff(const ExifFields& fields) {
    std::vector<IfdEntry> entries;
    if (fields.exposureTime) {
        entries.push_back(
            {exif_tag::kExposureTime, kRational, rationalValue(*fields.exposureTime), 1});
    }
    {
        // Padded with '0' or cut to exactly four bytes, so "23" becomes "2300".
        std::string version = fields.exifVersion;
        version.resize(4, '0');
        entries.push_back({exif_tag::kExifVersion, kUndefined,
                           std::vector<std::uint8_t>(version.begin(), version.end()), 4});
    }
    if (fields.dateTimeOriginal) {
        auto v = asciiValue(*fields.dateTimeOriginal);
        entries.push_back(
            {exif_tag::kDateTimeOriginal, kAscii, v, static_cast<std::uint32_t>(v.size())});
    }
    if (fields.dateTimeDigitized) {
        auto v = asciiValue(*fields.dateTimeDigitized);
        entries.push_back(
            {exif_tag::kDateTimeDigitized, kAscii, v, static_cast<std::uint32_t>(v.size())});
    }
    if (fields.makerNote) {
        auto v = cut(*fields.makerNote);
        entries.push_back(
            {exif_tag::kMakerNote, kUndefined, v, static_cast<std::uint32_t>(v.size())});
    }
    if (fields.userComment) {
        auto v = cut(*fields.userComment);
        entries.push_back(
            {exif_tag::kUserComment, kUndefined, v, static_cast<std::uint32_t>(v.size())});
    }
    // The Exif IFD pointer must stay last, because its value is patched through ifd0.back() once
    // its offset is known.
    std::vector<IfdEntry> ifd0;
    auto addAscii = [&ifd0](std::uint16_t tag, const std::optional<std::string>& text) {
        if (text) {
            auto v = asciiValue(*text);
            ifd0.push_back({tag, kAscii, v, static_cast<std::uint32_t>(v.size())});
        }
    };
    addAscii(exif_tag::kMake, fields.make);
    addAscii(exif_tag::kModel, fields.model);
    addAscii(exif_tag::kSoftware, fields.software);
    addAscii(exif_tag::kDateTime, fields.dateTime);
    ifd0.push_back({exif_tag::kExifIfd, kLong, std::vector<std::uint8_t>(4), 1});
    // Dates and names are cut too, so a hostile text can never make the block outgrow its
    // segment.
    for (std::vector<IfdEntry>* list : {&ifd0, &entries}) {
        for (IfdEntry& e : *list) {
            // An ASCII value over 64 bytes, NUL included, becomes 63 characters plus a NUL, with
            // count 64.
            if (e.type == kAscii && e.value.size() > 64) {
                e.value.resize(64);
                e.value.back() = 0;
                e.count = 64;
            }
        }
    }

    constexpr std::size_t kIfd0 = 8;
    // Each IFD is a 2-byte count, 12 bytes per entry and a 4-byte link. With five IFD0 entries,
    // the Exif IFD starts at 8 + 2 + 60 + 4 = 74; with two Exif entries, the data starts at 74 + 2
    // + 24 + 4 = 104.
    const std::size_t exifIfd = kIfd0 + 2 + ifd0.size() * 12 + 4;
    const std::size_t dataStart = exifIfd + 2 + entries.size() * 12 + 4;
    std::size_t size = dataStart;
    for (const std::vector<IfdEntry>* list : {&ifd0, &entries}) {
        for (const IfdEntry& e : *list) {
            if (e.value.size() > 4) {
                // Each out-of-line value is padded to an even length, keeping every offset even: 7
                // bytes take 8.
                size += (e.value.size() + 1) & ~std::size_t{1};
            }
        }
    }
    put32(ifd0.back().value, 0, static_cast<std::uint32_t>(exifIfd));
    // Zero-filled, so padding bytes and the unused part of short inline values stay 0.
    std::vector<std::uint8_t> out(size, 0);
    out[0] = 'I';
    out[1] = 'I';
    put16(out, 2, 42);
    put32(out, 4, kIfd0);
    std::size_t data = dataStart;
    // data advances in the same order and by the same padded sizes used for size, so the writes
    // end exactly at out.size().
    auto writeIfd = [&out, &data](std::size_t offset, const std::vector<IfdEntry>& list) {
        put16(out, offset, static_cast<std::uint16_t>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const IfdEntry& e = list[i];
            const std::size_t at = offset + 2 + i * 12;
            put16(out, at, e.tag);
            put16(out, at + 2, e.type);
            put32(out, at + 4, e.count);
            if (e.value.size() <= 4) {
                std::copy(e.value.begin(), e.value.end(),
                          out.begin() + static_cast<std::ptrdiff_t>(at + 8));
            } else {
                put32(out, at + 8, static_cast<std::uint32_t>(data));
                std::copy(e.value.begin(), e.value.end(),
                          out.begin() + static_cast<std::ptrdiff_t>(data));
                data += (e.value.size() + 1) & ~std::size_t{1};
            }
        }
        put32(out, offset + 2 + list.size() * 12, 0);
    };
    writeIfd(kIfd0, ifd0);
    writeIfd(exifIfd, entries);
    return out;
}

std::vector<std::uint8_t> buildJpegExifPayload(const ExifFields& fields) {
    std::vector<std::uint8_t> out(std::begin(kExifHeader), std::end(kExifHeader));
    const auto block = buildExifTiff(fields);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// For a repeated tag the last entry wins, and an entry of the wrong type resets its field to
// empty.
std::optional<ExifFields> parseExifTiff(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    if (!r.init()) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> exifOffset;
    ExifFields fields;
    // init guaranteed 8 bytes, so the IFD0 offset at byte 4 is readable. readIfd checks where it
    // points.
    for (const RawEntry& e : readIfd(r, r.u32(4))) {
        switch (e.tag) {
            case exif_tag::kExifIfd:
                if ((e.type == kLong || e.type == kIfd) && e.count == 1) {
                    exifOffset = r.u32(e.valueAt);
                }
                break;
            case exif_tag::kMake:
                fields.make = asciiField(r, e);
                break;
            case exif_tag::kModel:
                fields.model = asciiField(r, e);
                break;
            case exif_tag::kSoftware:
                fields.software = asciiField(r, e);
                break;
            case exif_tag::kDateTime:
                fields.dateTime = asciiField(r, e);
                break;
            default:
                break;
        }
    }
    // Without an Exif IFD pointer the block counts as absent, even when IFD0 gave names.
    if (!exifOffset) {
        return std::nullopt;
    }
    // Cleared, so a block without ExifVersion reports an empty version rather than the ExifFields
    // default.
    fields.exifVersion.clear();
    for (const RawEntry& e : readIfd(r, *exifOffset)) {
        switch (e.tag) {
            case exif_tag::kExifVersion:
                if (auto v = bytesField(r, e)) {
                    fields.exifVersion.assign(v->begin(), v->end());
                }
                break;
            case exif_tag::kDateTimeOriginal:
                fields.dateTimeOriginal = asciiField(r, e);
                break;
            case exif_tag::kDateTimeDigitized:
                fields.dateTimeDigitized = asciiField(r, e);
                break;
            case exif_tag::kExposureTime:
                // The eight bytes of the first rational were bounds-checked in readIfd.
                if ((e.type == kRational || e.type == kSRational) && e.count >= 1) {
                    fields.exposureTime = ExifRational{r.u32(e.valueAt), r.u32(e.valueAt + 4)};
                }
                break;
            case exif_tag::kMakerNote:
                fields.makerNote = bytesField(r, e);
                break;
            case exif_tag::kUserComment:
                fields.userComment = bytesField(r, e);
                break;
            default:
                break;
        }
    }
    return fields;
}

std::optional<ExifFields> parseJpegExifPayload(std::span<const std::uint8_t> payload) {
    // The rest is parsed with offsets relative to the end of the prefix, matching
    // buildJpegExifPayload.
    if (payload.size() < sizeof kExifHeader ||
        std::memcmp(payload.data(), kExifHeader, sizeof kExifHeader) != 0) {
        return std::nullopt;
    }
    return parseExifTiff(payload.subspan(sizeof kExifHeader));
}

}  // namespace lumo
