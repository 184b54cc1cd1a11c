#pragma once

// Settings grouped by the feature that uses them. A feature reads and writes its group whole
// through the document, which keeps the INI-bound fields (their defaults live in the setting
// registry only) and tells its observers which group changed.

#include <cstdint>
#include <string>

#include "base/rect_l.h"
#include "document/setting_codecs.h"

namespace lumo {

enum class SettingGroup : std::uint8_t {
    PrintLayout,    // picture layouts on paper and their captions
    ColourBalance,  // the colour-balance correction
    Shading,        // the shading correction
    TimeLapse,      // interval and number of shots of a time-lapse run
    Save,           // file type, automatic save, the folder and the name parts
    Options,        // reduced saving, auto print, enhancement and its offsets, colour mode
    Window,         // the main window's size mode and where it was left
    All,            // a whole setting file or the INI was read
};

struct PrintLayoutSettings {
    std::int32_t layout{};
    bool title{};
    FontRecord font;
    std::int32_t sizeTenths{};
    bool operator==(const PrintLayoutSettings&) const = default;
};

struct ColourBalanceSettings {
    bool on{};    // applied to saved pictures
    bool live{};  // applied to live view as well
    std::int16_t red{};
    std::int16_t green{};
    std::int16_t blue{};
    bool operator==(const ColourBalanceSettings&) const = default;
};

struct ShadingSettings {
    bool on{};
    bool live{};
    std::int32_t level{};
    bool operator==(const ShadingSettings&) const = default;
};

struct TimeLapseSettings {
    bool enabled{};
    std::uint32_t hours{};
    std::uint32_t minutes{};
    std::uint32_t seconds{};
    std::uint32_t totalShots{};
    bool operator==(const TimeLapseSettings&) const = default;
};

struct SaveSettings {
    std::uint32_t fileFormat{};  // the Photo page's file type, 0-5
    bool autoSave{};
    std::string folder;
    std::string prefix;
    std::string body;
    bool operator==(const SaveSettings&) const = default;
};

struct OptionSettings {
    bool resizeSave{};
    std::uint32_t resizeSaveSize{};  // 0-2: 75, 50 or 25 %
    bool autoPrint{};
    bool autoEnhance{};      // the camera's enhancement on shots
    bool autoEnhanceLive{};  // and on live view
    std::uint32_t contrastOffset{};
    std::uint32_t sharpnessOffset{};
    std::uint32_t levelOffset{};
    std::uint32_t colorMode{};  // 0 colour, 1 monochrome, 2 inverted
    bool operator==(const OptionSettings&) const = default;
    // The enhancement the camera takes (the colour mode goes to it separately).
    bool SameEnhancement(const OptionSettings& other) const {
        return autoEnhance == other.autoEnhance && autoEnhanceLive == other.autoEnhanceLive &&
               contrastOffset == other.contrastOffset && sharpnessOffset == other.sharpnessOffset &&
               levelOffset == other.levelOffset;
    }
};

struct WindowSettings {
    std::int32_t sizeMode{};  // 1: the large layout where the screen allows it (next start)
    RectL placement{};        // where the window was left; empty: centred on the screen
    bool operator==(const WindowSettings&) const = default;
};

}  // namespace lumo
