#pragma once

// The named dye colours offered to merge channels: read from the user's ColorTable.csv (one
// "name,hue" per line, no header) or, without a usable file, the built-in dyes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct ColorTableEntry {
    std::string name;
    int hue = 0;  // 0-240
    bool operator==(const ColorTableEntry&) const = default;
};

using ColorTable = std::vector<ColorTableEntry>;

// The file is outside input: bounded before use.
inline constexpr std::uint64_t kMaxColorTableFileBytes = 1 << 20;
inline constexpr std::size_t kMaxColorTableEntries = 4096;
inline constexpr std::size_t kMaxColorNameBytes = 255;
inline constexpr char kColorTableFileName[] = "ColorTable.csv";

// The 50 dyes used when there is no table file.
const ColorTable& builtInColorTable();

// The entries of the file's text, in file order. A line gives an entry when it has a name and
// a second field: fields are runs of characters other than ',' (so leading and repeated commas
// are skipped), the hue is the integer at the start of the second field (0 when it is no
// number) clamped to 0-240, the name is cut to kMaxColorNameBytes at a character boundary.
// "\r\n" and "\r" end lines too, a leading UTF-8 byte-order mark is dropped, and reading stops
// after kMaxColorTableEntries entries.
ColorTable parseColorTable(std::string_view text);

// The table of the file at `path`; the built-in table when the file is missing, unreadable,
// too large or gives no entry.
ColorTable loadColorTable(const std::string& path);

// <user data folder>/ColorTable.csv of the running program.
std::string colorTablePath();

}  // namespace lumo
