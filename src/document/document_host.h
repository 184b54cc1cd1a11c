#pragma once

// What the document needs from the main window, as plain callbacks. The main frame implements
// it; without one (during start-up and in tests) every call does nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/live_switch.h"
#include "document/hint_bits.h"

namespace lumo {

enum class MessageIcon { Error, Warning, Information };

class DocumentHost : public virtual LiveSwitch {
public:
    virtual ~DocumentHost() = default;
    virtual bool HasMainFrame() const { return false; }
    virtual void CaptionChanged(const std::string& /*caption*/) {}
    // Hands each set bit of `hints` to its receivers; with stopLive, live view rests meanwhile.
    virtual void Refresh(std::uint32_t /*hints*/, bool /*stopLive*/) {}
    virtual void EnableUserInterface(bool /*enable*/) {}
    virtual void SetWaitCursor(bool /*on*/) {}
    bool IsLiveRunning() const override { return false; }
    void StopLive() override {}
    void StartLive() override {}
    // Moves the live pane to the other side (flips LiveWindowLeft and lays the panes out).
    virtual void SwapDisplays() {}
    // A message box with OK only. On the UI thread it is shown before the call returns; from
    // another thread it is queued to the UI thread and the caller goes on.
    virtual void ShowMessage(std::string_view /*text*/, std::string_view /*caption*/,
                             MessageIcon /*icon*/) {}
};

// Refresh hints the document sends, named by their cause; each is the bit of the receiver that
// acts on it.
inline constexpr std::uint32_t kHintExposure = hint::kCameraInput;
inline constexpr std::uint32_t kHintProfileRow = hint::kProfile;
inline constexpr std::uint32_t kHintFocusMark = hint::kFocus;
inline constexpr std::uint32_t kHintDirection = hint::kShading;
inline constexpr std::uint32_t kHintResolution = hint::kLiveDisplay;
inline constexpr std::uint32_t kHintZoomTool = hint::kStillDisplay;
inline constexpr std::uint32_t kHintSettingsLoaded = hint::kSettingsLoaded;

}  // namespace lumo
