/*
 * Reads capture texts from the Exif APP1 segment of a JPEG file, and builds the marked byte form
 * that the MakerNote and UserComment use. The first 256 KiB of a file are read into memory.
 * readJpegHeader walks the markers up to the first frame header and keeps the first Exif APP1
 * payload as a span into those bytes. textsFromExif then turns the parsed fields into plain
 * strings. The span points into the read buffer, so it is used only while that buffer lives.
 */
#include "imaging/exif_texts.h"

#include <cstring>
#include <fstream>
#include <string_view>

namespace lumo {

namespace {

// The header segments (Exif APP1 up to 64 KiB) lie within this much of the file's start.
constexpr std::size_t kHeaderBytes = 256 * 1024;

// The 8-byte character code is "ASCII" followed by three NULs; because the array size is given
// explicitly, sizeof is 8.
const char kTextMarker[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};

// The text of a MakerNote or UserComment: behind the character code when it starts with 'A',
// up to the first NUL.
std::string markedText(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes || bytes->empty()) {
        return {};
    }
    std::string text(bytes->begin(), bytes->end());
    // Only the leading 'A' is tested. "ASCII\0\0\0Hello" gives "Hello", and a text of eight bytes
    // or fewer that starts with 'A' becomes empty.
    if (text.front() == 'A') {
        text = text.size() > sizeof kTextMarker ? text.substr(sizeof kTextMarker) : std::string();
    }
    // Cutting at the first NUL drops padding after the text, so "1x\0\0" gives "1x".
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

// Returns at most limit bytes from the start of the file. A shorter file yields only its own
// bytes, and a file that cannot be opened yields an empty vector. The buffer starts at limit bytes
// and is shrunk to what was actually read.
std::vector<std::uint8_t> readHead(const std::string& path, std::size_t limit) {
    std::vector<std::uint8_t> bytes(limit);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

bool readJpegHeader(std::span<const std::uint8_t> b, JpegHeader& header) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        return false;
    }
    std::size_t at = 2;
    // The loop needs the marker and both length bytes in range, so the length read below never
    // reads past the end.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) {
            return false;
        }
        const std::uint8_t marker = b[at + 1];
        // A 0xFF that follows 0xFF is padding; stepping one byte makes that second 0xFF the start
        // of the marker.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // SOI, RST0-RST7 and TEM have no length field, so only the two marker bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The big-endian length counts its own two bytes. For 0x00 0x10 it is 16: the body is 14
        // bytes starting at at + 4, and the next marker is at at + 18.
        const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
        if (length < 2 || at + 2 + length > b.size()) {
            return false;
        }
        const auto segment = b.subspan(at + 4, length - 2);
        // Only the first APP1 whose body starts with "Exif\0\0" is kept; any later or non-Exif
        // APP1 is skipped.
        if (marker == 0xE1 && header.app1.empty() && segment.size() >= 6 &&
            std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
            header.app1 = segment;
        }
        // Frame headers are SOF0-SOF15 except C4, C8 and CC. Byte 0 of the body is the sample
        // precision, followed by the big-endian height and width.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (segment.size() < 5) {
                return false;
            }
            header.height = (segment[1] << 8) | segment[2];
            header.width = (segment[3] << 8) | segment[4];
            // The walk ends at the first frame header, so an APP1 placed after it is never seen.
            return header.width > 0 && header.height > 0;
        }
        if (marker == 0xDA || marker == 0xD9) {
            return false;  // scan data before a frame header
        }
        at += 2 + length;
    }
    // The bytes ran out before a frame header, for example when the 256 KiB head ended;
    // header.app1 may still have been set.
    return false;
}

// The result is the eight marker bytes followed by the text, with no terminating NUL; an empty
// text gives the bare 8-byte marker.
std::vector<std::uint8_t> markedExifText(const std::string& text) {
    std::vector<std::uint8_t> bytes(sizeof kTextMarker + text.size());
    std::memcpy(bytes.data(), kTextMarker, sizeof kTextMarker);
    if (!text.empty()) {
        std::memcpy(bytes.data() + sizeof kTextMarker, text.data(), text.size());
    }
    return bytes;
}

ExifTexts textsFromExif(const std::optional<ExifFields>& exif) {
    ExifTexts texts;
    if (!exif) {
        return texts;
    }
    texts.modeText = markedText(exif->makerNote);
    texts.pixelResolutionText = markedText(exif->userComment);
    // For "MAKERNOTE=Fine\t\t\t1024x768", modeText becomes "Fine" and the pixel text "1024x768".
    // This replaces the MakerNote text. Without a triple tab, the whole remainder is the mode and
    // the pixel text is empty.
    static constexpr std::string_view kBoth = "MAKERNOTE=";
    if (texts.pixelResolutionText.starts_with(kBoth)) {
        const std::string both = texts.pixelResolutionText.substr(kBoth.size());
        const auto tabs = both.find("\t\t\t");
        texts.modeText = both.substr(0, tabs);
        texts.pixelResolutionText =
            tabs == std::string::npos ? std::string() : both.substr(tabs + 3);
    }
    texts.dateTimeOriginal = exif->dateTimeOriginal.value_or(std::string());
    texts.dateTimeDigitized = exif->dateTimeDigitized.value_or(std::string());
    if (exif->exposureTime) {
        texts.exposureNumerator = exif->exposureTime->numerator;
        texts.exposureDenominator = exif->exposureTime->denominator;
    }
    texts.make = exif->make.value_or(std::string());
    texts.model = exif->model.value_or(std::string());
    // Emptiness is checked only for modeText. The five Exif fields just have to be present.
    texts.complete = exif->dateTimeOriginal && exif->dateTimeDigitized && exif->exposureTime &&
                     exif->makerNote && exif->userComment && !texts.modeText.empty();
    return texts;
}

std::string readExifModeText(const std::string& path) {
    const std::vector<std::uint8_t> head = readHead(path, kHeaderBytes);
    JpegHeader header;
    // The result is ignored: an APP1 found before the walk failed is still used.
    readJpegHeader(head, header);
    if (header.app1.empty()) {
        return {};
    }
    return textsFromExif(parseJpegExifPayload(header.app1)).modeText;
}

std::optional<ExifTexts> readExifTexts(const std::string& path) {
    const std::vector<std::uint8_t> head = readHead(path, kHeaderBytes);
    JpegHeader header;
    // A failed walk gives nullopt, while a valid JPEG without Exif gives default texts with
    // complete false.
    if (!readJpegHeader(head, header)) {
        return std::nullopt;
    }
    if (header.app1.empty()) {
        return ExifTexts{};
    }
    return textsFromExif(parseJpegExifPayload(header.app1));
}

}  // namespace lumo
