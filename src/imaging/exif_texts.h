#pragma once

// The capture texts a picture or thumbnail carries in its Exif fields: the mode text in the
// MakerNote and the pixel-resolution text in the UserComment, each behind the 8-byte "ASCII"
// character code, the two dates and the exposure time. Opening a picture and listing
// thumbnails read them; the save writes them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/exif_block.h"

namespace lumo {

struct ExifTexts {
    std::string modeText;
    std::string pixelResolutionText;
    std::string dateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS", empty when absent
    std::string dateTimeDigitized;
    std::uint32_t exposureNumerator = 0;  // 0/0 when absent
    std::uint32_t exposureDenominator = 0;
    std::string make;  // the camera, empty when absent
    std::string model;
    bool complete = false;  // every capture field was present and the mode text is not empty
};

// The texts held in decoded fields: the MakerNote holds the mode text and the UserComment the
// pixel-resolution text, or the UserComment holds both as "MAKERNOTE=<mode>\t\t\t<pixels>"
// (older files).
ExifTexts textsFromExif(const std::optional<ExifFields>& exif);

// A text as the MakerNote and UserComment store it: the "ASCII\0\0\0" code, then the text.
std::vector<std::uint8_t> markedExifText(const std::string& text);

// What the markers of a JPEG file say before its first frame header: the picture size and the
// first Exif APP1 payload ("Exif\0\0" + block, empty when none). Every length is checked
// against the bytes at hand; false for a file that is no JPEG or ends before a frame header.
struct JpegHeader {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> app1;
};
bool readJpegHeader(std::span<const std::uint8_t> bytes, JpegHeader& header);

// The texts of a JPEG file from its header alone; nullopt when the file cannot be read or is
// no JPEG file.
std::optional<ExifTexts> readExifTexts(const std::string& path);
// The mode text alone; empty when absent.
std::string readExifModeText(const std::string& path);

}  // namespace lumo
