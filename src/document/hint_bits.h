#pragma once

// Settings-changed hints: a 32-bit mask whose bits each name one receiver. The document sends
// them when a setting changes, the main frame and the flow controller broadcast them, and each
// receiver acts on its own bit.

#include <cstdint>

namespace lumo {

namespace hint {
inline constexpr std::uint32_t kControlPanel = 0x1;
inline constexpr std::uint32_t kRoutes = 0x2;
inline constexpr std::uint32_t kCameraInput = 0x4;
inline constexpr std::uint32_t kFileInput = 0x8;
inline constexpr std::uint32_t kRetouch = 0x10;
inline constexpr std::uint32_t kProfile = 0x20;
inline constexpr std::uint32_t kFocus = 0x40;
inline constexpr std::uint32_t kResize = 0x80;
inline constexpr std::uint32_t kNoiseCut = 0x100;
inline constexpr std::uint32_t kColour = 0x200;
inline constexpr std::uint32_t kShading = 0x400;
inline constexpr std::uint32_t kLiveDisplay = 0x800;
inline constexpr std::uint32_t kStillDisplay = 0x1000;
inline constexpr std::uint32_t kFileOutput = 0x2000;
inline constexpr std::uint32_t kPrinterOutput = 0x4000;
inline constexpr std::uint32_t kFileDeletion = 0x8000;
inline constexpr std::uint32_t kControlPanel2 = 0x10000;
inline constexpr std::uint32_t kThumbnail1 = 0x20000;
inline constexpr std::uint32_t kThumbnail2 = 0x40000;
inline constexpr std::uint32_t kThumbnail3 = 0x80000;
inline constexpr std::uint32_t kThumbnail4 = 0x100000;
inline constexpr std::uint32_t kScaleDialog = 0x200000;
}  // namespace hint

}  // namespace lumo
