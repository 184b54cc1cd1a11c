#pragma once

// The capture-information texts written into every saved picture and its thumbnail. Opening a
// picture reads them back through textsFromExif (imaging/exif_texts.h).

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "imaging/exif_block.h"

namespace lumo {

// What the texts are made of; the document maps its capture record onto this.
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
    // Opened pictures: the mode text, the date taken and the exposure the file carried when it
    // was opened. A re-saved picture keeps its own capture data, and gets none it never had.
    std::string openedModeText;
    std::optional<std::string> openedDateTaken;
    std::optional<ExifRational> openedExposure;
    // Pixel size and unit of the scale calibration selected for the picture's mode.
    std::string pixelSize;
    std::string pixelUnit;
    std::tm takenAt{};
    std::uint32_t exposureUnits = 0;      // camera exposure units
    std::uint32_t exposureScale = 16020;  // units per second
};

struct CaptureTexts {
    std::string modeText;
    std::string pixelResolutionText;
    std::string dateTime;  // "YYYY:MM:DD HH:MM:SS": when the file was written
    // When and how long the picture was taken; none for an opened picture that carried none.
    std::optional<std::string> dateTaken;
    std::optional<ExifRational> exposure;
};

// The one builder used by every save path and by thumbnails.
CaptureTexts buildCaptureTexts(const CaptureTextInput& input);

// "Fine", "Quick", or for retouched/reduced pictures "F"/"Q" + "R" + ":75%"/":50%"/":25%".
std::string modeWord(bool fine, bool retouched, int resizeCode);

// "YYYY:MM:DD HH:MM:SS".
std::string exifDateTime(const std::tm& time);

// Exposure as a fraction of seconds: 1/n with n = scale / units for times up to one second;
// longer times as the exact fraction units/scale (reduced); 0/1 for no exposure.
ExifRational exposureFraction(std::uint32_t units, std::uint32_t scale);

// The Exif fields that carry the texts: both dates, exposure time, MakerNote (mode text) and
// UserComment (pixel-resolution text), the texts behind the 8-byte "ASCII\0\0\0" marker.
ExifFields captureExifFields(const CaptureTexts& texts);

}  // namespace lumo
