#include "app/setting_effects.h"

#include "document/hint_bits.h"

namespace lumo {

SettingEffect settingEffect(SettingGroup group) {
    switch (group) {
        case SettingGroup::ColourBalance:
            // New colour tables, and the routes take the colour step in or out.
            return {hint::kColour | hint::kRoutes, true};
        case SettingGroup::Save:
            // Automatic saving adds the file output to the capture route.
            return {hint::kRoutes, true};
        case SettingGroup::Options:
            // Reduced saving adds the resize step and its size; auto print the printer output.
            return {hint::kResize | hint::kRoutes, true};
        case SettingGroup::Shading:
            // The writer runs the tables as an operation of their own and the routes after
            // them: routes with the shading step before its tables exist would fail.
        case SettingGroup::PrintLayout:  // read when a page is laid out
        case SettingGroup::TimeLapse:    // read when a run starts
        case SettingGroup::Window:       // read when the window is made
        case SettingGroup::All:          // a load is announced as hint::kSettingsLoaded
            return {};
    }
    return {};
}

}  // namespace lumo
