/*
 * Moves picture metadata between the program's records and OME descriptions. omeMetadataOf
 * converts a picture's calibration into a size in its own unit and its capture time into the OME
 * date form; completeRecordFromOme parses a description and fills only record fields that are
 * still empty. Both directions share the unit index and one date converter.
 */
#include "document/picture_ome.h"

#include <cctype>
#include <cmath>

#include "document/length_units.h"

namespace lumo {
namespace {

// Index for index the same units as the length table, written as OME unit names.
constexpr const char* kOmeUnits[] = {"cm", "mm", "\xC2\xB5m", "nm"};

bool digitsAt(const std::string& text, std::initializer_list<int> positions) {
    for (int p : positions) {
        if (!std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(p)]))) {
            return false;
        }
    }
    return true;
}

// Both forms put the same digits at the same places; only the separators differ.
std::string convertedDate(const std::string& text, char dateFrom, char middleFrom, char dateTo,
                          char middleTo) {
    // The size check comes first so digitsAt never indexes past the end; text beyond 19 characters
    // is dropped, and a mismatch gives an empty string.
    if (text.size() < 19 || text[4] != dateFrom || text[7] != dateFrom || text[10] != middleFrom ||
        text[13] != ':' || text[16] != ':' ||
        !digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})) {
        return {};
    }
    std::string out = text.substr(0, 19);
    out[4] = out[7] = dateTo;
    out[10] = middleTo;
    return out;
}

// The exposure as the camera states it: 1/n for short ones, else in microseconds.
ExifRational exposureOf(double seconds) {
    if (seconds > 0.0 && seconds < 1.0) {
        const double n = 1.0 / seconds;
        // The relative tolerance accepts 1/n only for a whole n: 0.004 s gives 1/250, while 0.3 s
        // fails and becomes 300000/1000000, capped to fit 32 bits.
        if (std::abs(n - std::round(n)) < 1e-6 * n) {
            return {1, static_cast<std::uint32_t>(std::round(n))};
        }
    }
    return {static_cast<std::uint32_t>(std::min(std::round(seconds * 1e6), 4.0e9)), 1000000};
}

}  // namespace

std::string omeDateOf(const std::string& taken) {
    return convertedDate(taken, ':', ' ', '-', 'T');
}

std::string takenOfOmeDate(const std::string& date) {
    return convertedDate(date, '-', 'T', ':', ' ');
}

OmeMetadata omeMetadataOf(const OmePicture& p) {
    OmeMetadata m;
    m.sizeX = p.width;
    m.sizeY = p.height;
    m.rgb = p.rgb;
    m.channels = p.channels;
    // A unit outside the table leaves the physical size and unit unset.
    if (p.calibration && p.calibration->unit >= 0 && p.calibration->unit < kLengthUnitCount) {
        m.physicalUnit = kOmeUnits[p.calibration->unit];
        m.physicalSize = p.calibration->metresPerPixel / lengthUnitMetres(p.calibration->unit);
    }
    m.acquisitionDate = omeDateOf(p.taken);
    // A zero denominator leaves the exposure unset.
    if (p.exposure && p.exposure->denominator != 0) {
        m.exposureSeconds = static_cast<double>(p.exposure->numerator) / p.exposure->denominator;
    }
    m.uuid = newOmeUuid();
    m.name = p.fileName;
    return m;
}

void completeRecordFromOme(const std::string& description, PictureRecord& record) {
    if (description.find("<OME") == std::string::npos) {
        return;
    }
    const std::optional<OmeMetadata> m = parseOmeXml(description);
    if (!m) {
        return;
    }
    if (!record.calibration && m->physicalSize) {
        for (int unit = 0; unit < kLengthUnitCount; ++unit) {
            const double metres = *m->physicalSize * lengthUnitMetres(unit);
            // The unit names differ, so at most one iteration matches; sizes of zero or above one
            // metre are ignored. Example: 0.215 in the index-2 unit becomes 2.15e-7 m.
            if (m->physicalUnit == kOmeUnits[unit] && metres > 0.0 && metres <= 1.0) {
                record.calibration = PictureCalibration{metres, unit};
            }
        }
    }
    // A malformed OME date converts to an empty string, so the record stays empty.
    if (record.taken.empty()) {
        record.taken = takenOfOmeDate(m->acquisitionDate);
    }
    if (!record.exposure && m->exposureSeconds) {
        record.exposure = exposureOf(*m->exposureSeconds);
    }
}

}  // namespace lumo
