#pragma once

// The annotation tool palette and the scale dialog never show together: each refuses to open
// while the other is open, with a caution naming the window to close.

#include <optional>
#include <string_view>

namespace lumo {

class ToolWindowExclusion {
public:
    static constexpr std::string_view kCaption = "LUMO-1 Caution";

    // Empty when the palette may open, else the caution to show.
    std::optional<std::string_view> refusePalette() const {
        return scaleDialogOpen_ ? std::optional<std::string_view>("Please close scale dialog.")
                                : std::nullopt;
    }
    std::optional<std::string_view> refuseScaleDialog() const {
        return paletteOpen_ ? std::optional<std::string_view>("Please close annotation tool.")
                            : std::nullopt;
    }

    void setPaletteOpen(bool open) { paletteOpen_ = open; }
    void setScaleDialogOpen(bool open) { scaleDialogOpen_ = open; }
    bool paletteOpen() const { return paletteOpen_; }
    bool scaleDialogOpen() const { return scaleDialogOpen_; }

private:
    bool paletteOpen_ = false;
    bool scaleDialogOpen_ = false;
};

}  // namespace lumo
