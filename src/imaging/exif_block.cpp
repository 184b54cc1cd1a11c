#include "imaging/exif_block.h"

#include <algorithm>
#include <cstring>

namespace lumo {
namespace {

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

std::vector<std::uint8_t> cut(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kMaxExifTextBytes))};
}

// Bounded little/big-endian view of the block.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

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

std::vector<std::uint8_t> buildExifTiff(const ExifFields& fields) {
    std::vector<IfdEntry> entries;
    if (fields.exposureTime) {
        entries.push_back(
            {exif_tag::kExposureTime, kRational, rationalValue(*fields.exposureTime), 1});
    }
    {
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
    // Dates are cut too, so a hostile text can never make the block outgrow its segment.
    for (IfdEntry& e : entries) {
        if (e.type == kAscii && e.value.size() > 64) {
            e.value.resize(64);
            e.value.back() = 0;
            e.count = 64;
        }
    }

    constexpr std::size_t kIfd0 = 8;
    constexpr std::size_t kExifIfd = kIfd0 + 2 + 12 + 4;
    const std::size_t dataStart = kExifIfd + 2 + entries.size() * 12 + 4;
    std::size_t size = dataStart;
    for (const IfdEntry& e : entries) {
        if (e.value.size() > 4) {
            size += (e.value.size() + 1) & ~std::size_t{1};
        }
    }
    std::vector<std::uint8_t> out(size, 0);
    out[0] = 'I';
    out[1] = 'I';
    put16(out, 2, 42);
    put32(out, 4, kIfd0);
    put16(out, kIfd0, 1);
    put16(out, kIfd0 + 2, exif_tag::kExifIfd);
    put16(out, kIfd0 + 4, kLong);
    put32(out, kIfd0 + 6, 1);
    put32(out, kIfd0 + 10, kExifIfd);
    put32(out, kIfd0 + 14, 0);

    put16(out, kExifIfd, static_cast<std::uint16_t>(entries.size()));
    std::size_t data = dataStart;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IfdEntry& e = entries[i];
        const std::size_t at = kExifIfd + 2 + i * 12;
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
    put32(out, kExifIfd + 2 + entries.size() * 12, 0);
    return out;
}

std::vector<std::uint8_t> buildJpegExifPayload(const ExifFields& fields) {
    std::vector<std::uint8_t> out(std::begin(kExifHeader), std::end(kExifHeader));
    const auto block = buildExifTiff(fields);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::optional<ExifFields> parseExifTiff(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    if (!r.init()) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> exifOffset;
    for (const RawEntry& e : readIfd(r, r.u32(4))) {
        if (e.tag == exif_tag::kExifIfd && (e.type == kLong || e.type == kIfd) && e.count == 1) {
            exifOffset = r.u32(e.valueAt);
        }
    }
    if (!exifOffset) {
        return std::nullopt;
    }
    ExifFields fields;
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
    if (payload.size() < sizeof kExifHeader ||
        std::memcmp(payload.data(), kExifHeader, sizeof kExifHeader) != 0) {
        return std::nullopt;
    }
    return parseExifTiff(payload.subspan(sizeof kExifHeader));
}

}  // namespace lumo
