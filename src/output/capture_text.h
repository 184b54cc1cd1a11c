#pragma once

// The capture-information texts written into every saved picture and its thumbnail. Opening a
// picture reads them back through textsFromExif (imaging/exif_texts.h).

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "document/picture_record.h"
#include "imaging/exif_block.h"

namespace lumo {

// What the texts are made of: the picture's record, mapped by the document link.
struct CaptureTextInput {
    enum class Source { Captured, Opened };
    Source source = Source::Captured;
    std::string fileName;  // the saved file's name with extension, no folder
    int width = 0;         // the picture's current size
    int height = 0;
    bool retouched = false;
    // Captured pictures.
    bool fine = true;
    int resizeCode = 0;  // 0 none, 1 75 %, 2 50 %, 3 25 %
    int sensitivity = 0;
    int versionNumber = 90;
    // Opened pictures: the mode text the file carried when it was opened.
    std::string openedModeText;
    // When the exposure began and how long it was; a re-saved picture keeps its own, and gets
    // none it never had.
    std::optional<std::string> dateTaken;
    std::optional<ExifRational> exposure;
    std::optional<PictureCalibration> calibration;
    // The camera that took it, as the record names it.
    std::string make;
    std::string model;
    std::tm savedAt{};  // when the file is written
};

struct CaptureTexts {
    std::string modeText;
    std::string pixelResolutionText;
    std::string dateTime;  // "YYYY:MM:DD HH:MM:SS": when the file was written
    // When and how long the picture was taken; none for a picture whose record has none.
    std::optional<std::string> dateTaken;
    std::optional<ExifRational> exposure;
    std::string make;
    std::string model;
};

// The one builder used by every save path and by thumbnails.
CaptureTexts buildCaptureTexts(const CaptureTextInput& input);

// "Fine", "Quick", or for retouched/reduced pictures "F"/"Q" + "R" + ":75%"/":50%"/":25%".
std::string modeWord(bool fine, bool retouched, int resizeCode);

// The Exif fields that carry the texts: the date taken as DateTimeOriginal and
// DateTimeDigitized, the file's own time as DateTime, exposure time, Make and Model when known,
// Software, the mode text as a plain-text MakerNote and the pixel-resolution text as a
// UserComment behind the 8-byte "ASCII\0\0\0" character code.
ExifFields captureExifFields(const CaptureTexts& texts);

}  // namespace lumo
