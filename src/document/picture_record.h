#pragma once

// The record a picture carries from the moment its pixels exist: where it came from, when the
// exposure began, how it was taken, its capture text and its calibration. The capture makes
// it, the file input reads it back, retouch and merge carry it on, and every save writes from
// it, so the data written never comes from another picture or from settings changed since.

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/codec_result.h"
#include "imaging/exif_block.h"

namespace lumo {

// Size of one (square) pixel of the picture, and the unit its "1 pixel =" text shows.
struct PictureCalibration {
    double metresPerPixel = 0.0;
    int unit = 2;  // index of lengthUnitName: cm, mm, um, nm
    bool operator==(const PictureCalibration&) const = default;
};

// "PixelResolution=<size> <unit>" with the size in the calibration's unit to two decimals
// ("PixelResolution=0.25 um"), or "PixelResolution=None " without a calibration.
std::string pixelResolutionText(const std::optional<PictureCalibration>& calibration);
// The calibration such a text names; empty for "None" or anything unreadable.
std::optional<PictureCalibration> calibrationFromText(const std::string& pixelResolutionText);

// The resolution tags and ImageJ description that carry a calibration in a TIFF. cm and um go
// out as pixels per centimetre, which every reader understands; mm and nm as pixels per that
// unit with no unit in the tags (ImageJ would read centimetres as the unit named). Without a
// calibration: the plain 72 dots per inch.
TiffResolution tiffResolutionOf(const std::optional<PictureCalibration>& calibration);
// The calibration of a TIFF whose description names its unit ("unit=um", "unit=micron"...);
// empty for a file without one (a plain dots-per-inch file is not calibrated).
std::optional<PictureCalibration> calibrationFromTiff(const TiffResolution& resolution);

enum class PictureOrigin : std::uint8_t { None, Shot, Opened, Merged };
// "shot", "opened", "merged" or "none", as scripts and reports name it.
const char* pictureOriginName(PictureOrigin origin);

struct PictureRecord {
    PictureOrigin origin = PictureOrigin::None;
    bool retouched = false;
    // "YYYY:MM:DD HH:MM:SS" when the exposure began; empty when unknown.
    std::string taken;
    std::optional<ExifRational> exposure;
    // How the camera took it (origin Shot).
    bool fine = true;
    int resizeCode = 0;  // 0 none, 1 75 %, 2 50 %, 3 25 %
    int sensitivity = 0;
    int version = 90;
    // The capture text an opened file carried (its mode text), empty when none.
    std::string modeText;
    std::optional<PictureCalibration> calibration;
    std::string sourceFile;  // the file it was opened from
    // The camera that took it (Exif Make and Model); empty when unknown.
    std::string make;
    std::string model;
    // The file held more than 8 bits per sample, or CMYK, and became 8-bit RGB when opened.
    bool deepSource = false;

    bool operator==(const PictureRecord&) const = default;

    // The record after a retouch that resized the picture by `scale` (new side over old side,
    // 1 without a resize). Crops, turns, flips and colour edits keep the square pixel's size, a
    // resize divides it by the scale.
    PictureRecord afterRetouch(double scale) const;
};

}  // namespace lumo
