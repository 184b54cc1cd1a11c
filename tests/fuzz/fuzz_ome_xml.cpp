// The OME-XML reader over arbitrary text, and the record completed from it; whatever it reads
// must come back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/picture_ome.h"
#include "imaging/ome_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0);
    lumo::PictureRecord record;
    lumo::completeRecordFromOme(std::string(text), record);
    const auto read = lumo::parseOmeXml(text);
    if (!read) {
        return 0;
    }
    if (read->sizeX <= 0 || read->sizeY <= 0 || read->channels.size() > lumo::kMaxOmeChannels) {
        std::abort();
    }
    // Only what the writer can carry is compared: names lose control characters.
    lumo::OmeMetadata clean = *read;
    for (lumo::OmeChannel& channel : clean.channels) {
        for (char& c : channel.name) {
            if (static_cast<unsigned char>(c) < 0x20) {
                return 0;
            }
        }
    }
    for (const std::string* s : {&clean.name, &clean.uuid, &clean.acquisitionDate}) {
        for (char c : *s) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '<') {
                return 0;
            }
        }
    }
    if (!clean.rgb && clean.channels.empty()) {
        return 0;
    }
    const auto again = lumo::parseOmeXml(lumo::omeXml(clean));
    if (!again || again->sizeX != clean.sizeX || again->channels != clean.channels ||
        again->physicalSize.has_value() != clean.physicalSize.has_value() ||
        again->name != clean.name || again->uuid != clean.uuid) {
        std::abort();
    }
    return 0;
}
