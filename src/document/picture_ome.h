#pragma once

// A picture record in OME terms and back: the physical pixel size in the calibration's unit,
// the time the exposure began and its length.

#include <optional>
#include <string>
#include <vector>

#include "document/picture_record.h"
#include "imaging/ome_xml.h"

namespace lumo {

struct OmePicture {
    int width = 0;
    int height = 0;
    bool rgb = false;
    std::vector<OmeChannel> channels;  // one per plane; one for RGB
    std::optional<PictureCalibration> calibration;
    std::string taken;  // "YYYY:MM:DD HH:MM:SS"; empty when unknown
    std::optional<ExifRational> exposure;
    std::string fileName;  // the file's name without its folder
};

// The metadata with a fresh UUID.
OmeMetadata omeMetadataOf(const OmePicture& picture);

// "2026:03:05 14:07:01" <-> "2026-03-05T14:07:01"; empty for anything else.
std::string omeDateOf(const std::string& taken);
std::string takenOfOmeDate(const std::string& date);

// Fills what a record read from a TIFF lacks from its description when that is OME-XML: the
// calibration, the time taken and the exposure. Anything else leaves the record as it is.
void completeRecordFromOme(const std::string& description, PictureRecord& record);

}  // namespace lumo
