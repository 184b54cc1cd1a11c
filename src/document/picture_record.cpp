/*
 * Converts a picture's calibration between metres per pixel and its outside forms: the
 * "PixelResolution=" text and TIFF resolution tags with an ImageJ description. It also carries the
 * calibration through a resize. The readers end in calibrationOf, which decides what counts as a
 * usable pixel size.
 */
#include "document/picture_record.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "document/length_units.h"

namespace lumo {

const char* pictureOriginName(PictureOrigin origin) {
    switch (origin) {
        case PictureOrigin::Shot:
            return "shot";
        case PictureOrigin::Opened:
            return "opened";
        case PictureOrigin::Merged:
            return "merged";
        // None breaks out to the final return, which also answers "none" for any value outside the
        // four enumerators.
        case PictureOrigin::None:
            break;
    }
    return "none";
}
namespace {

// Two decimals, right-aligned in four characters (the "1 pixel =" texts' form).
std::string twoDecimals(double value) {
    char text[64];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    // A value too long for the buffer in fixed form, such as 1e300, makes to_chars fail and gives
    // "0", which the padding below widens to "   0". Any successful result already has four or
    // more characters.
    std::string out = ec == std::errc() ? std::string(text, end) : std::string("0");
    if (out.size() < 4) {
        out.insert(0, 4 - out.size(), ' ');
    }
    return out;
}

std::optional<PictureCalibration> calibrationOf(double metresPerPixel, int unit) {
    // A pixel must be finite, positive and at most one metre; anything else reads as uncalibrated.
    if (!std::isfinite(metresPerPixel) || metresPerPixel <= 0.0 || metresPerPixel > 1.0) {
        return std::nullopt;
    }
    return PictureCalibration{metresPerPixel, unit};
}

// The unit an ImageJ description names, as one of ours.
std::optional<int> descriptionUnit(const std::string& description) {
    static constexpr std::string_view kKey = "unit=";
    std::size_t at = 0;
    while ((at = description.find(kKey, at)) != std::string::npos) {
        // Only a key that starts the text or a line counts. In "xunit=cm\nunit=um" the first hit
        // is skipped and "um" is found.
        if (at == 0 || description[at - 1] == '\n') {
            break;
        }
        at += kKey.size();
    }
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t start = at + kKey.size();
    // With no later line break, find gives npos and substr takes the rest of the text.
    std::string name = description.substr(start, description.find('\n', start) - start);
    if (name == "micron" || name == "\xB5m" || name == "\xC2\xB5m" || name == "microns") {
        name = "um";
    }
    return lengthUnitIndex(name.c_str());
}

}  // namespace

std::string pixelResolutionText(const std::optional<PictureCalibration>& calibration) {
    if (!calibration) {
        return "PixelResolution=None ";
    }
    // 2.5e-7 metres per pixel shown in um gives 0.25, so "PixelResolution=0.25 um".
    return "PixelResolution=" +
           twoDecimals(calibration->metresPerPixel / lengthUnitMetres(calibration->unit)) + " " +
           lengthUnitName(calibration->unit);
}

std::optional<PictureCalibration> calibrationFromText(const std::string& text) {
    static constexpr std::string_view kKey = "PixelResolution=";
    if (!text.starts_with(kKey)) {
        return std::nullopt;
    }
    std::string_view rest(text);
    rest.remove_prefix(kKey.size());
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    double size = 0.0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), size);
    // Exactly one space must follow the number, and the whole rest of the text is the unit name.
    // "None " already fails in from_chars.
    if (ec != std::errc() || end == rest.data() + rest.size() || *end != ' ') {
        return std::nullopt;
    }
    const std::optional<int> unit =
        lengthUnitIndex(std::string(end + 1, rest.data() + rest.size()).c_str());
    if (!unit) {
        return std::nullopt;
    }
    return calibrationOf(size * lengthUnitMetres(*unit), *unit);
}

TiffResolution tiffResolutionOf(const std::optional<PictureCalibration>& calibration) {
    if (!calibration) {
        return {};
    }
    const int unit = calibration->unit;
    TiffResolution out;
    out.description = std::string("ImageJ=1.11a\nunit=") + lengthUnitName(unit) + "\n";
    // 2.5e-7 metres per pixel gives 0.01 / 2.5e-7 = 40000 pixels per centimetre. In mm it gives
    // 1e-3 / 2.5e-7 = 4000 per mm, with no unit in the tags.
    if (unit == 0 || unit == 2) {
        out.unit = TiffResolution::Unit::Centimetre;
        out.pixelsPerUnit = 0.01 / calibration->metresPerPixel;
    } else {
        out.unit = TiffResolution::Unit::None;
        out.pixelsPerUnit = lengthUnitMetres(unit) / calibration->metresPerPixel;
    }
    if (!std::isfinite(out.pixelsPerUnit) || out.pixelsPerUnit <= 0.0) {
        return {};
    }
    return out;
}

std::optional<PictureCalibration> calibrationFromTiff(const TiffResolution& resolution) {
    const std::optional<int> unit = descriptionUnit(resolution.description);
    if (!unit || !(resolution.pixelsPerUnit > 0.0)) {
        return std::nullopt;
    }
    double unitMetres = lengthUnitMetres(*unit);
    // A unit in the tags overrides the named unit's length: 40000 per centimetre reads back as
    // 0.01 / 40000 = 2.5e-7 metres. The named unit's own length is used only when the tags carry
    // no unit.
    if (resolution.unit == TiffResolution::Unit::Centimetre) {
        unitMetres = 0.01;
    } else if (resolution.unit == TiffResolution::Unit::Inch) {
        unitMetres = 0.0254;
    }
    return calibrationOf(unitMetres / resolution.pixelsPerUnit, *unit);
}

PictureRecord PictureRecord::afterRetouch(double scale) const {
    PictureRecord out = *this;
    out.retouched = true;
    if (out.calibration) {
        // A scale of 0.5 doubles the metres per pixel. A zero, negative or NaN scale, or an
        // infinite result, drops the calibration; retouched is set either way.
        out.calibration->metresPerPixel /= scale;
        if (!(scale > 0.0) || !std::isfinite(out.calibration->metresPerPixel)) {
            out.calibration.reset();
        }
    }
    return out;
}

}  // namespace lumo
