/*
 * Turns scale calibrations into a physical pixel size and picks the unit that size is shown in. A
 * four-entry table maps unit indices to names and metres, and any index outside it falls back to
 * entry 2. pixelSizeMetres derives metres per pixel by one of three methods and rejects unusable
 * records; pixelSizeUnit calls it to decide whether to step one unit smaller.
 */
#include "document/length_units.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace lumo {
namespace {

struct LengthUnit {
    const char* name;
    double metres;
};

// Ordered from largest to smallest, so index + 1 is always the next smaller unit, which
// pixelSizeUnit relies on.
constexpr LengthUnit kUnits[kLengthUnitCount] = {
    {"cm", 0.01}, {"mm", 0.001}, {"um", 0.000001}, {"nm", 0.000000001}};

constexpr int kDefaultUnit = 2;

// The camera's cell pitch over the optics: 6.45 um per cell, three cells per Fine pixel.
constexpr double kCellPitchMetres = 6.45e-6;

int validUnit(int unit) {
    return unit >= 0 && unit < kLengthUnitCount ? unit : kDefaultUnit;
}

bool magnificationValid(double value) {
    return std::isfinite(value) && value >= 0.01 && value <= 9999.99;
}

// True when the value shows as "0.00" with two decimals (as the "1 pixel =" texts write it).
bool readsZero(double value) {
    // A value too long for 64 characters makes to_chars fail, and the function then returns false.
    char text[64];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return ec == std::errc() && std::string_view(text, end) == "0.00";
}

}  // namespace

const char* lengthUnitName(int unit) {
    return kUnits[validUnit(unit)].name;
}

double lengthUnitMetres(int unit) {
    return kUnits[validUnit(unit)].metres;
}

std::optional<int> lengthUnitIndex(const char* name) {
    for (int i = 0; i < kLengthUnitCount; ++i) {
        if (std::strcmp(name, kUnits[i].name) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<double> pixelSizeMetres(const ScaleRecord& record) {
    double size = 0.0;
    switch (record.method) {
        case 0:
            if (!magnificationValid(record.objectiveMagnification) ||
                !magnificationValid(record.intermediateMagnification)) {
                return std::nullopt;
            }
            // Example: objective 10 and intermediate 1 give 6.45e-6 / 30 = 2.15e-7 m per Fine
            // pixel.
            size = kCellPitchMetres /
                   (3 * record.objectiveMagnification * record.intermediateMagnification);
            break;
        case 1:
            if (record.measuredPixels <= 0) {
                return std::nullopt;
            }
            // measuredLength is not checked here; a zero or negative length is caught by the
            // positive-size check below.
            size = record.measuredLength * lengthUnitMetres(record.measuredLengthUnit) /
                   record.measuredPixels;
            break;
        case 2:
            if (record.givenPixels < 1 || record.givenPixels > 999999) {
                return std::nullopt;
            }
            size =
                record.givenLength * lengthUnitMetres(record.givenLengthUnit) / record.givenPixels;
            break;
        default:
            return std::nullopt;
    }
    if (!std::isfinite(size) || size <= 0.0) {
        return std::nullopt;
    }
    return size;
}

// Code 0 and anything outside 1-3 leave the size unchanged.
double resizeFactorOfCode(int resizeCode) {
    switch (resizeCode) {
        case 1:
            return 0.75;
        case 2:
            return 0.5;
        case 3:
            return 0.25;
        default:
            return 1.0;
    }
}

int pixelSizeUnit(const ScaleRecord& record) {
    const int unit =
        validUnit(record.method == 2 ? record.givenLengthUnit : record.measuredLengthUnit);
    const std::optional<double> size = pixelSizeMetres(record);
    // Example: 1 mm given over 1000 pixels is 1e-6 m, which reads 0.00 in mm, so index 2 is
    // returned. Only one step is taken, and the last unit is never stepped past.
    if (size &&
        (readsZero(*size / lengthUnitMetres(unit)) ||
         readsZero(3 * *size / lengthUnitMetres(unit))) &&
        unit + 1 < kLengthUnitCount) {
        return unit + 1;
    }
    return unit;
}

}  // namespace lumo
