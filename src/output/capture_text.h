#pragma once

// The capture-information texts written into every saved picture and its thumbnail, and the
// reader that takes them back out of a file's Exif fields.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "imaging/exif_block.h"
#include "imaging/image_file_type.h"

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
    // Opened pictures: the mode text the file carried when it was opened.
    std::string openedModeText;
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
    std::string dateTime;  // "YYYY:MM:DD HH:MM:SS"
    ExifRational exposure;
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

// Texts read back from a file. Pure: the caller decides what to replace.
struct CaptureTextsRead {
    std::string modeText;
    std::string pixelResolutionText;
    std::string dateTime;
    ExifRational exposure;
};

// Empty when a date, the exposure, the MakerNote or the UserComment is missing, or when the
// mode text is empty. A UserComment "MAKERNOTE=<mode>\t\t\t<pixel resolution>" (older files)
// holds both texts.
std::optional<CaptureTextsRead> readCaptureTexts(const ExifFields& fields);

// Reads the texts of a JPEG or TIFF file (or thumbnail) without decoding its pixels.
std::optional<CaptureTextsRead> readCaptureTextsFromFile(const std::string& path);

// The mode text given to files whose capture information cannot be read while thumbnails are
// refreshed: "[][WxH]", for BMP and JPEG 2000 files with the height right-aligned in three.
std::string fallbackModeText(ImageFileType type, int width, int height);

}  // namespace lumo
