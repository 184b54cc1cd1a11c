/*
 * Composes the capture-information texts and the Exif fields that carry them. buildCaptureTexts
 * writes the mode text from the capture settings for a captured picture, or from the mode text an
 * opened picture carried. It copies the date, exposure and camera names through unchanged.
 * captureExifFields then places these texts into Exif fields.
 */
#include "output/capture_text.h"

#include <cstdio>

#include "imaging/exif_texts.h"
#include "library/thumbnail_texts.h"
#include "lumo_version.h"

namespace lumo {
namespace {

std::string sizeText(const char* before, int width, int height, const char* widthHeightFormat) {
    char buffer[64];
    // The size goes into a 64-byte buffer and the text is closed with "]".
    std::snprintf(buffer, sizeof buffer, widthHeightFormat, width, height);
    return std::string(before) + buffer + "]";
}

std::string openedModeText(const CaptureTextInput& in) {
    const std::string field = modeTextSecondField(in.openedModeText);
    const std::string head = "[" + in.fileName + "]";
    const char* kind = nullptr;
    // "Fine" and "Quick" are tested before "QR " and "FR ": a retouched picture whose field holds
    // "Fine" becomes "[FR 686x512]", while a "QR " picture stays QR whether or not it is retouched
    // again; an unrecognised field gives just "[686x512]".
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
    // Examples: (true, true, 2) gives "FR:50%", (false, false, 1) gives "Q:75%", and (true, true,
    // 0) gives "FR".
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

CaptureTexts buildCaptureTexts(const CaptureTextInput& in) {
    CaptureTexts texts;
    if (in.source == CaptureTextInput::Source::Captured) {
        char tail[96];
        // The word is padded to five characters, and the sensitivity and resize code are written
        // in hexadecimal: Fine, 686x512, version 90, sensitivity 0 and no resize give "[Fine
        // 686x512][ 90,0,0]".
        std::snprintf(tail, sizeof tail, "[%-5s %dx%d][%3d,%x,%x]",
                      modeWord(in.fine, in.retouched, in.resizeCode).c_str(), in.width, in.height,
                      in.versionNumber, static_cast<unsigned>(in.sensitivity),
                      static_cast<unsigned>(in.resizeCode));
        texts.modeText = "[" + in.fileName + "]" + tail;
    } else {
        texts.modeText = openedModeText(in);
    }
    texts.pixelResolutionText = pixelResolutionText(in.calibration);
    // The time the file is written, not the time it was taken.
    texts.dateTime = exifDateTime(in.savedAt);
    texts.dateTaken = in.dateTaken;
    texts.exposure = in.exposure;
    texts.make = in.make;
    texts.model = in.model;
    return texts;
}

ExifFields captureExifFields(const CaptureTexts& texts) {
    ExifFields fields;
    fields.dateTimeOriginal = texts.dateTaken;
    // Digitized means taken for a camera picture; the file's own time is DateTime.
    fields.dateTimeDigitized = texts.dateTaken;
    fields.dateTime = texts.dateTime;
    fields.exposureTime = texts.exposure;
    if (!texts.make.empty()) {
        fields.make = texts.make;
    }
    if (!texts.model.empty()) {
        fields.model = texts.model;
    }
    // Program name and version joined by a space.
    fields.software = std::string(kProgramName) + " " + kVersion;
    // A MakerNote of plain text is read as such by Exif readers; the character code in front
    // made them take it for an unknown binary maker note.
    fields.makerNote = std::vector<std::uint8_t>(texts.modeText.begin(), texts.modeText.end());
    fields.userComment = markedExifText(texts.pixelResolutionText);
    return fields;
}

}  // namespace lumo
