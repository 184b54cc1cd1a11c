#include "output/capture_text.h"

#include "imaging/image_file.h"

#include <cstdio>
#include <cstring>
#include <numeric>

namespace lumo {
namespace {

constexpr char kAsciiMarker[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
constexpr std::string_view kLegacyPrefix = "MAKERNOTE=";
constexpr std::string_view kLegacySeparator = "\t\t\t";

std::vector<std::uint8_t> markedText(const std::string& text) {
    std::vector<std::uint8_t> bytes(sizeof kAsciiMarker + text.size());
    std::memcpy(bytes.data(), kAsciiMarker, sizeof kAsciiMarker);
    if (!text.empty()) {
        std::memcpy(bytes.data() + sizeof kAsciiMarker, text.data(), text.size());
    }
    return bytes;
}

// Text behind the marker when the slot starts with 'A'; up to the first NUL.
std::string slotText(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes[0] != 'A' || bytes.size() <= sizeof kAsciiMarker) {
        return {};
    }
    std::string text(bytes.begin() + sizeof kAsciiMarker, bytes.end());
    const auto nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

std::string sizeText(const char* before, int width, int height, const char* widthHeightFormat) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, widthHeightFormat, width, height);
    return std::string(before) + buffer + "]";
}

// The second bracketed field of a mode text ("[name][Fine  4116x3072][...]" -> "Fine  4116x3072").
std::string secondField(const std::string& mode) {
    std::size_t at = 0;
    for (int field = 0; field < 2; ++field) {
        const auto open = mode.find('[', at);
        if (open == std::string::npos) {
            return {};
        }
        const auto close = mode.find(']', open + 1);
        if (close == std::string::npos) {
            return {};
        }
        if (field == 1) {
            return mode.substr(open + 1, close - open - 1);
        }
        at = close + 1;
    }
    return {};
}

std::string openedModeText(const CaptureTextInput& in) {
    const std::string field = secondField(in.openedModeText);
    const std::string head = "[" + in.fileName + "]";
    const char* kind = nullptr;
    if (field.find("Fine") != std::string::npos) {
        kind = in.retouched ? "[FR " : "[Fine ";
    } else if (field.find("Quick") != std::string::npos) {
        kind = in.retouched ? "[QR " : "[Quick ";
    } else if (field.find("QR ") != std::string::npos) {
        kind = "[QR ";
    } else if (field.find("FR ") != std::string::npos) {
        kind = "[FR ";
    } else {
        kind = "[";
    }
    return head + sizeText(kind, in.width, in.height, "%dx%d");
}

}  // namespace

std::string modeWord(bool fine, bool retouched, int resizeCode) {
    if (!retouched && resizeCode == 0) {
        return fine ? "Fine" : "Quick";
    }
    std::string word = fine ? "F" : "Q";
    if (retouched) {
        word += 'R';
    }
    switch (resizeCode) {
        case 1:
            word += ":75%";
            break;
        case 2:
            word += ":50%";
            break;
        case 3:
            word += ":25%";
            break;
        default:
            break;
    }
    return word;
}

std::string exifDateTime(const std::tm& time) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d:%02d:%02d %02d:%02d:%02d",
                  (time.tm_year + 1900) % 10000, (time.tm_mon + 1) % 100, time.tm_mday % 100,
                  time.tm_hour % 100, time.tm_min % 100, time.tm_sec % 100);
    return buffer;
}

ExifRational exposureFraction(std::uint32_t units, std::uint32_t scale) {
    if (units == 0 || scale == 0) {
        return {0, 1};
    }
    const std::uint32_t n = scale / units;
    if (n >= 1) {
        return {1, n};
    }
    // Over one second the integer ratio would be 0 (a division by zero for every reader).
    const std::uint32_t divisor = std::gcd(units, scale);
    return {units / divisor, scale / divisor};
}

CaptureTexts buildCaptureTexts(const CaptureTextInput& in) {
    CaptureTexts texts;
    if (in.source == CaptureTextInput::Source::Captured) {
        char tail[96];
        std::snprintf(tail, sizeof tail, "[%-5s %dx%d][%3d,%x,%x]",
                      modeWord(in.fine, in.retouched, in.resizeCode).c_str(), in.width, in.height,
                      in.versionNumber, static_cast<unsigned>(in.sensitivity),
                      static_cast<unsigned>(in.resizeCode));
        texts.modeText = "[" + in.fileName + "]" + tail;
    } else {
        texts.modeText = openedModeText(in);
    }
    texts.pixelResolutionText = "PixelResolution=" + in.pixelSize + " " + in.pixelUnit;
    texts.dateTime = exifDateTime(in.takenAt);
    texts.exposure = exposureFraction(in.exposureUnits, in.exposureScale);
    return texts;
}

ExifFields captureExifFields(const CaptureTexts& texts) {
    ExifFields fields;
    fields.dateTimeOriginal = texts.dateTime;
    fields.dateTimeDigitized = texts.dateTime;
    fields.exposureTime = texts.exposure;
    fields.makerNote = markedText(texts.modeText);
    fields.userComment = markedText(texts.pixelResolutionText);
    return fields;
}

std::optional<CaptureTextsRead> readCaptureTexts(const ExifFields& fields) {
    if (!fields.dateTimeOriginal || !fields.dateTimeDigitized || !fields.exposureTime ||
        !fields.makerNote || !fields.userComment) {
        return std::nullopt;
    }
    CaptureTextsRead read;
    read.modeText = slotText(*fields.makerNote);
    read.pixelResolutionText = slotText(*fields.userComment);
    if (read.pixelResolutionText.starts_with(kLegacyPrefix)) {
        const std::string both = read.pixelResolutionText.substr(kLegacyPrefix.size());
        const auto separator = both.find(kLegacySeparator);
        read.modeText = both.substr(0, separator);
        read.pixelResolutionText = separator == std::string::npos
                                       ? std::string()
                                       : both.substr(separator + kLegacySeparator.size());
    }
    if (read.modeText.empty()) {
        return std::nullopt;
    }
    read.dateTime = *fields.dateTimeOriginal;
    read.exposure = *fields.exposureTime;
    return read;
}

std::optional<CaptureTextsRead> readCaptureTextsFromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (readFileBytes(path, bytes) != CodecStatus::Ok) {
        return std::nullopt;
    }
    const auto fields = readExifFields(bytes);
    return fields ? readCaptureTexts(*fields) : std::nullopt;
}

std::string fallbackModeText(ImageFileType type, int width, int height) {
    const bool padded = type == ImageFileType::Bmp || type == ImageFileType::Jp2;
    return sizeText("[][", width, height, padded ? "%dx%3d" : "%dx%d");
}

}  // namespace lumo
