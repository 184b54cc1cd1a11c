#pragma once

// What a changed settings group sets off: the refresh hints its components need and whether
// live view rests while they take it. One table for every writer, so a writer changes a group
// and nothing else.

#include <cstdint>

#include "document/setting_groups.h"

namespace lumo {

struct SettingEffect {
    std::uint32_t hints = 0;
    bool pausesLive = false;
    bool operator==(const SettingEffect&) const = default;
};

SettingEffect settingEffect(SettingGroup group);

}  // namespace lumo
