#pragma once

// The capture fields of a picture as a TIFF-structured Exif block: IFD0 (Make, Model, Software,
// DateTime) points to an Exif IFD
// holding ExifVersion, DateTimeOriginal, DateTimeDigitized, ExposureTime, MakerNote and
// UserComment. JPEG files carry the block in an APP1 segment ("Exif\0\0" + block); TIFF files
// hold the same IFD in the file itself.

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumo {

struct ExifRational {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 1;
    bool operator==(const ExifRational&) const = default;
};

struct ExifFields {
    std::string exifVersion = "0230";              // four characters
    std::optional<std::string> dateTimeOriginal;   // "YYYY:MM:DD HH:MM:SS"
    std::optional<std::string> dateTimeDigitized;  // same form
    std::optional<ExifRational> exposureTime;      // seconds
    std::optional<std::vector<std::uint8_t>> makerNote;
    std::optional<std::vector<std::uint8_t>> userComment;
    // IFD0: the camera, the program and when the file was written.
    std::optional<std::string> make;
    std::optional<std::string> model;
    std::optional<std::string> software;
    std::optional<std::string> dateTime;
    bool operator==(const ExifFields&) const = default;
};

namespace exif_tag {
constexpr std::uint16_t kMake = 0x010F;
constexpr std::uint16_t kModel = 0x0110;
constexpr std::uint16_t kSoftware = 0x0131;
constexpr std::uint16_t kDateTime = 0x0132;
constexpr std::uint16_t kExifIfd = 0x8769;
constexpr std::uint16_t kExposureTime = 0x829A;
constexpr std::uint16_t kExifVersion = 0x9000;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kDateTimeDigitized = 0x9004;
constexpr std::uint16_t kMakerNote = 0x927C;
constexpr std::uint16_t kUserComment = 0x9286;
}  // namespace exif_tag

// "YYYY:MM:DD HH:MM:SS".
std::string exifDateTime(const std::tm& time);

// Exposure as a fraction of seconds: 1/n with n = scale / units for times up to one second;
// longer times as the exact fraction units/scale (reduced); 0/1 for no exposure.
ExifRational exposureFraction(std::uint32_t units, std::uint32_t scale);

// Longest MakerNote / UserComment written; longer ones are cut so the block always fits in one
// JPEG APP1 segment.
constexpr std::size_t kMaxExifTextBytes = 30000;

// Little-endian TIFF-structured block (header, IFD0, Exif IFD, values).
std::vector<std::uint8_t> buildExifTiff(const ExifFields& fields);
// The APP1 payload: "Exif\0\0" followed by the block.
std::vector<std::uint8_t> buildJpegExifPayload(const ExifFields& fields);

// Bounded reader of a TIFF-structured block (either byte order); also reads a whole TIFF
// file, whose IFD0 is the image's. Empty when there is no readable Exif IFD. Fields that are
// malformed are left empty; nothing is read outside the given bytes.
std::optional<ExifFields> parseExifTiff(std::span<const std::uint8_t> bytes);
// Reads an APP1 payload; empty unless it starts with "Exif\0\0".
std::optional<ExifFields> parseJpegExifPayload(std::span<const std::uint8_t> payload);

}  // namespace lumo
