/*
 * Implements the descriptor walks. Each descriptor points at its field through a variant of
 * pointer types, and raw, store and text convert between that field and the unsigned 32-bit form
 * the INI file reads and writes. readSection and writeSection visit a section's string descriptors
 * first and then its integer descriptors, in list order.
 */
#include "document/setting_registry.h"

#include "document/ini_file.h"
#include "document/number_text.h"
#include "document/setting_codecs.h"

namespace lumo {

std::uint32_t IntSettingDesc::raw() const {
    return std::visit(
        [](auto* p) -> std::uint32_t {
            // Going through int64 sign-extends signed fields: an int16 holding -1 reads as
            // 0xFFFFFFFF, while a u32 keeps its value.
            return static_cast<std::uint32_t>(static_cast<std::int64_t>(*p));
        },
        field);
}

void IntSettingDesc::store(std::uint32_t value) const {
    std::visit(
        [value](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            *p = static_cast<T>(value);
        },
        field);
}

std::string IntSettingDesc::text() const {
    // The descriptor's kind, not the pointer type held in the variant, chooses the text form;
    // every other kind prints the field as a signed 32-bit number, for example "-5".
    if (kind == IntKind::U32) {
        return formatUnsigned(raw());
    }
    return std::visit([](auto* p) { return formatSigned(static_cast<std::int32_t>(*p)); }, field);
}

const IntSettingDesc* SettingSection::findInt(const std::string& key) const {
    for (const IntSettingDesc& d : ints) {
        if (d.key == key) {
            return &d;
        }
    }
    return nullptr;
}

const StrSettingDesc* SettingSection::findString(const std::string& key) const {
    for (const StrSettingDesc& d : strings) {
        if (d.key == key) {
            return &d;
        }
    }
    return nullptr;
}

void readSection(const SettingSection& section, const IniFile& ini) {
    for (const StrSettingDesc& d : section.strings) {
        std::string value = ini.getString(section.name, d.key, d.defaultText);
        switch (d.kind) {
            case StrKind::Buffer:
                // With bufferSize 8 at most 7 characters are kept; a bufferSize of 0 means no
                // limit.
                if (d.bufferSize > 0 && value.size() > d.bufferSize - 1) {
                    value.resize(d.bufferSize - 1);
                }
                *d.text = std::move(value);
                break;
            case StrKind::String:
                *d.text = std::move(value);
                break;
            case StrKind::Rect:
                parseRect(value, *d.rect);
                break;
        }
    }
    for (const IntSettingDesc& d : section.ints) {
        // The default is passed as its raw bit pattern, so a negative default such as -1 comes
        // back as -1 through store.
        d.store(ini.getInt(section.name, d.key, static_cast<std::uint32_t>(d.defaultValue)));
    }
}

void writeSection(const SettingSection& section, IniFile& ini) {
    for (const StrSettingDesc& d : section.strings) {
        if (d.kind == StrKind::Rect) {
            ini.writeString(section.name, d.key, formatRect(*d.rect));
        } else {
            // Longer texts are cut to kMaxValueText (255) characters; rectangles are not cut.
            ini.writeString(section.name, d.key,
                            std::string_view(*d.text).substr(0, kMaxValueText));
        }
    }
    for (const IntSettingDesc& d : section.ints) {
        ini.writeString(section.name, d.key, d.text());
    }
}

void checkRanges(const SettingSection& section) {
    for (const IntSettingDesc& d : section.ints) {
        if (!d.checked) {
            continue;
        }
        const std::uint32_t v = d.raw();
        // Signed fields compare by their raw pattern: -1 reads as 4294967295, so against a range
        // of 0 to 100 it is out of range and takes the fallback.
        if (v < d.range.min || v > d.range.max) {
            d.store(d.range.fallback);
        }
    }
}

}  // namespace lumo
