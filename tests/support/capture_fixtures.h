#pragma once

// Small pieces shared by the tests of capture texts, saving, opening and thumbnails.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "imaging/exif_texts.h"
#include "imaging/image_file.h"

namespace lumo::testing_support {

// An Exif comment as the program writes it: the eight-byte "ASCII" marker, then the text.
inline std::vector<std::uint8_t> marked(const std::string& text) {
    std::vector<std::uint8_t> bytes = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The capture fields of a shot whose mode text is `mode`, as a save writes them.
inline ExifFields captureFields(const std::string& mode) {
    ExifFields fields;
    fields.dateTimeOriginal = "2026:12:01 10:20:30";
    fields.dateTimeDigitized = "2026:12:01 10:20:30";
    fields.exposureTime = ExifRational{1, 267};
    fields.makerNote = marked(mode);
    fields.userComment = marked("PixelResolution=0.5 um");
    return fields;
}

// The moment the test shots are taken: 2026-03-05 14:07:09.
inline std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

// The capture texts of a JPEG or TIFF file as opening it reads them (textsFromExif), without
// decoding pixels; nullopt when a capture field is missing.
inline std::optional<ExifTexts> captureTextsOf(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (readFileBytes(path, bytes) != CodecStatus::Ok) {
        return std::nullopt;
    }
    const ExifTexts texts = textsFromExif(readExifFields(bytes));
    return texts.complete ? std::optional<ExifTexts>(texts) : std::nullopt;
}

}  // namespace lumo::testing_support
