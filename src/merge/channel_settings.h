#pragma once

// What one merge channel's page holds besides its pictures.

#include <cstdint>

namespace lumo {

enum class MergeMode : std::uint8_t { StackRgb = 0, MergeChannel = 1 };
// The component a Merge Channel page takes from its source; Y is (3R + 6G + B) / 10.
enum class SourceComponent : std::uint8_t { R, G, B, Y };

struct ChannelSettings {
    MergeMode mode = MergeMode::StackRgb;
    // Stack RGB: the source planes that are kept.
    bool inputRed = true;
    bool inputGreen = true;
    bool inputBlue = true;
    // Merge Channel: the component and the colour position (0-245) it is tinted with.
    SourceComponent component = SourceComponent::R;
    int colorPosition = 5;
    // Slider positions, -100 to 100.
    int brightness = 0;
    int contrast = 0;
    int gamma = 0;
    // Whole pixels; positive dx moves right, positive dy up.
    int dx = 0;
    int dy = 0;
};

inline constexpr int kMinChannels = 1;
inline constexpr int kMaxChannels = 9;
inline constexpr int kToneMin = -100;
inline constexpr int kToneMax = 100;

}  // namespace lumo
