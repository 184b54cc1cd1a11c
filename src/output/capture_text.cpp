#include "output/capture_text.h"

#include <cstdio>
#include <numeric>

#include "imaging/exif_texts.h"
#include "library/thumbnail_texts.h"

namespace lumo {
namespace {

std::string sizeText(const char* before, int width, int height, const char* widthHeightFormat) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, widthHeightFormat, width, height);
    return std::string(before) + buffer + "]";
}

std::string openedModeText(const CaptureTextInput& in) {
    const std::string field = modeTextSecondField(in.openedModeText);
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
    if (in.source == CaptureTextInput::Source::Captured) {
        texts.dateTaken = texts.dateTime;
        texts.exposure = exposureFraction(in.exposureUnits, in.exposureScale);
    } else {
        texts.dateTaken = in.openedDateTaken;
        texts.exposure = in.openedExposure;
    }
    return texts;
}

ExifFields captureExifFields(const CaptureTexts& texts) {
    ExifFields fields;
    fields.dateTimeOriginal = texts.dateTaken;
    fields.dateTimeDigitized = texts.dateTime;
    fields.exposureTime = texts.exposure;
    fields.makerNote = markedExifText(texts.modeText);
    fields.userComment = markedExifText(texts.pixelResolutionText);
    return fields;
}

}  // namespace lumo
