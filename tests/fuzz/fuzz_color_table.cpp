/*
 * Feeds arbitrary bytes to parseColorTable and traps if a parsed table breaks its limits. That
 * means too many entries, or an entry whose name is empty, too long or holds a comma or line
 * break, or whose hue lies outside 0 to 240.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "merge/color_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lumo::ColorTable table = lumo::parseColorTable(text);
    if (table.size() > lumo::kMaxColorTableEntries) {
        __builtin_trap();
    }
    for (const lumo::ColorTableEntry& entry : table) {
        if (entry.name.empty() || entry.name.size() > lumo::kMaxColorNameBytes || entry.hue < 0 ||
            entry.hue > 240 || entry.name.find_first_of(",\r\n") != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
