#include "annotation/pixel_size.h"

#include <cmath>

#include "annotation/scale_calibration.h"

namespace lumo {
namespace {

struct LengthUnit {
    const char* name;
    double metres;
};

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

std::string twoDecimals(double value) {
    return scaleFixedText(value, 2, 4);
}

}  // namespace

const char* lengthUnitName(int unit) {
    return kUnits[validUnit(unit)].name;
}

double lengthUnitMetres(int unit) {
    return kUnits[validUnit(unit)].metres;
}

std::optional<double> pixelSizeMetres(const ScaleRecord& record) {
    double size = 0.0;
    switch (record.method) {
        case 0:
            if (!magnificationValid(record.objectiveMagnification) ||
                !magnificationValid(record.intermediateMagnification)) {
                return std::nullopt;
            }
            size = kCellPitchMetres /
                   (3 * record.objectiveMagnification * record.intermediateMagnification);
            break;
        case 1:
            if (record.measuredPixels <= 0) {
                return std::nullopt;
            }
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

PixelSizeTexts pixelSizeTexts(const ScaleRecord& record) {
    const std::optional<double> size = pixelSizeMetres(record);
    if (!size) {
        return {"None", "None", ""};
    }
    int unit = validUnit(record.method == 2 ? record.givenLengthUnit : record.measuredLengthUnit);
    auto texts = [&size](int u) {
        return PixelSizeTexts{twoDecimals(*size / lengthUnitMetres(u)),
                              twoDecimals(3 * *size / lengthUnitMetres(u)), lengthUnitName(u)};
    };
    PixelSizeTexts result = texts(unit);
    if ((result.fine == "0.00" || result.quick == "0.00") && unit + 1 < kLengthUnitCount) {
        result = texts(unit + 1);
    }
    return result;
}

}  // namespace lumo
