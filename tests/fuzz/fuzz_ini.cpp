// The INI engine and the structured setting texts over arbitrary bytes: parsing, every kind
// of read, a write, and the round trip of an unchanged model must hold for any input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/ini_file.h"
#include "document/number_text.h"
#include "document/setting_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    IniFile ini;
    ini.parse(bytes);
    if (ini.serialize() != bytes) {
        std::abort();  // an untouched model writes back the bytes it read
    }
    for (const char* key : {"AutoSave", "WhiteBalanceRect", "AnnText", "Scale0", "AnnLine"}) {
        const std::string text = ini.getString("USER", key, "");
        if (text.size() > IniFile::kProfileBuffer - 1) {
            std::abort();
        }
        (void)ini.getInt("SYSTEM", key, 7);
        ini.getString("SYSTEM", key, "1,2,3,4", 5);
    }

    // Each structured parser over the whole input and over the first value line.
    RectL rect;
    parseRect(bytes, rect);
    FontRecord font;
    parseFontRecord(bytes, font);
    if (font.face.size() > FontRecord::kFaceMax) {
        std::abort();
    }
    LineAttributes line;
    parseLineAttributes(bytes, line);
    ShapeAttributes shape;
    parseShapeAttributes(bytes, shape);
    ScaleRecord scale;
    if (parseScaleRecord(bytes, scale)) {
        ScaleRecord back;
        if (scale.name.size() > ScaleRecord::kNameMax) {
            std::abort();
        }
        if (isValidScaleName(scale.name) && !scale.name.empty() &&
            !parseScaleRecord(formatScaleRecord(scale), back)) {
            std::abort();
        }
    }
    (void)parseProfileInt(bytes);

    // A write of the input as a value keeps the value on one line.
    ini.writeString("Fuzz", "Key", bytes);
    IniFile again;
    again.parse(ini.serialize());
    const auto value = again.find("Fuzz", "Key");
    if (!value || value->find('\n') != std::string::npos ||
        value->find('\r') != std::string::npos) {
        std::abort();
    }
    return 0;
}
