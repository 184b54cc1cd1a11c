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

struct DecodeResult {
    Image image;
    CodecStatus status = CodecStatus::Ok;
    std::string message;
    // The capture fields the file carries (JPEG APP1, TIFF Exif IFD); empty otherwise.
    std::optional<ExifFields> exif;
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
