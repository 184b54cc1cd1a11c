#pragma once

// Settings grouped by the feature that uses them. A feature reads and writes its group whole
// through the document, which keeps the INI-bound fields (their defaults live in the setting
// registry only) and tells its observers which group changed.

#include <cstdint>

#include "document/setting_codecs.h"

namespace lumo {

enum class SettingGroup : std::uint8_t {
    PrintLayout,    // picture layouts on paper and their captions
    ColourBalance,  // the colour-balance correction
    Shading,        // the shading correction
    TimeLapse,      // interval and number of shots of a time-lapse run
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

}  // namespace lumo
