#pragma once

// The setting registry: one descriptor per persistent setting, bound to the field that holds
// it. Defaults, reading, writing and the range check after a load all walk these lists, so a
// setting is stored exactly when it has a descriptor.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/rect_l.h"

namespace lumo {

class IniFile;

// Integer kinds differ in field width and text form: u32 "%u", i16/i32/long "%d".
enum class IntKind { U32, I16, I32, Long };

struct IntRange {
    std::uint32_t min;
    std::uint32_t max;
    std::uint32_t fallback;
};

struct IntSettingDesc {
    std::string key;
    std::int32_t defaultValue = 0;
    IntKind kind = IntKind::U32;
    std::variant<std::uint32_t*, std::int16_t*, std::int32_t*> field;
    bool checked = false;  // range checked after every load
    IntRange range{};

    // The field as the profile reads it back: the raw 32-bit pattern.
    std::uint32_t raw() const;
    void store(std::uint32_t raw) const;
    std::string text() const;
};

// Text kinds: a fixed buffer (at most bufferSize - 1 characters), a growable string, and a
// rectangle "%d,%d,%d,%d".
enum class StrKind { Buffer, String, Rect };

struct StrSettingDesc {
    std::string key;
    std::string defaultText;
    StrKind kind = StrKind::String;
    std::string* text = nullptr;
    std::size_t bufferSize = 0;
    RectL* rect = nullptr;
};

struct SettingSection {
    std::string name;
    std::vector<StrSettingDesc> strings;
    std::vector<IntSettingDesc> ints;

    const IntSettingDesc* findInt(const std::string& key) const;
    const StrSettingDesc* findString(const std::string& key) const;
};

// Longest text written for a setting; a longer value is cut to it.
inline constexpr std::size_t kMaxValueText = 255;

// Reads every setting of the section; absent keys take the registry default, a rectangle
// keeps its value unless four numbers parse.
void readSection(const SettingSection& section, const IniFile& ini);
// Writes every setting: all texts first, then all integers, in registry order.
void writeSection(const SettingSection& section, IniFile& ini);
// Replaces every checked value that lies outside its range (compared as unsigned 32-bit).
void checkRanges(const SettingSection& section);

}  // namespace lumo
