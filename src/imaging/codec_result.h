#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/exif_block.h"
#include "imaging/image.h"

namespace lumo {

enum class CodecStatus {
    Ok,
    NotFound,       // the file does not exist or cannot be opened
    ReadFailed,     // the file could not be read completely
    UnknownFormat,  // not a file of the expected format
    Unsupported,    // a variant of the format this program does not read
    Corrupt,        // damaged or truncated data
    TooLarge,       // sizes beyond the Image caps
    OutOfMemory,
    EncodeFailed,
};

const char* codecStatusText(CodecStatus status);

// The resolution tags of a written TIFF (72 dots per inch unless a calibration says otherwise)
// and, when not empty, its ImageDescription.
struct TiffResolution {
    enum class Unit : std::uint16_t { None = 1, Inch = 2, Centimetre = 3 };
    double pixelsPerUnit = 72.0;
    Unit unit = Unit::Inch;
    std::string description;
    bool operator==(const TiffResolution&) const = default;
};

struct DecodeResult {
    Image image;
    CodecStatus status = CodecStatus::Ok;
    std::string message;
    // The capture fields the file carries (JPEG APP1, TIFF Exif IFD); empty otherwise.
    std::optional<ExifFields> exif;
    // A TIFF's resolution tags and ImageDescription; empty for other formats.
    std::optional<TiffResolution> resolution;
    // The file held more than 8 bits per sample, or CMYK: the picture is its 8-bit RGB form.
    bool deepSource = false;
    bool ok() const { return status == CodecStatus::Ok; }
};

struct EncodeResult {
    std::vector<std::uint8_t> bytes;
    CodecStatus status = CodecStatus::Ok;
    std::string message;
    bool ok() const { return status == CodecStatus::Ok; }
};

inline DecodeResult decodeFailure(CodecStatus status, std::string message) {
    DecodeResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

inline EncodeResult encodeFailure(CodecStatus status, std::string message) {
    EncodeResult result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

}  // namespace lumo
