#pragma once

// Refresh hints: a 32-bit mask. The low bits each name a receiver that must take a changed
// setting again; the high bits name events (settings loaded, a folder listed, a file added,
// replaced or removed, a shot taken) that their receivers follow. The document and the frame
// send them, the main frame and the flow controller broadcast them, and each receiver acts on its
// own bits.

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
inline constexpr std::uint32_t kSettingsLoaded = 0x10000;  // a setting file or the INI was read
inline constexpr std::uint32_t kFolderListed = 0x20000;    // the picture folder is listed anew
inline constexpr std::uint32_t kFileAdded = 0x40000;       // a new picture file was saved
inline constexpr std::uint32_t kFileReplaced = 0x80000;    // a picture file was written over
inline constexpr std::uint32_t kFilesRemoved = 0x100000;   // picture files were deleted
inline constexpr std::uint32_t kShotTaken = 0x200000;      // a shot has ended
}  // namespace hint

}  // namespace lumo
