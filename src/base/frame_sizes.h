#pragma once

// The camera's frame sizes before rotation, for the driver, the camera library and the core
// alike: Fine shots read every cell of the sensor, Quick shots and high-resolution live frames
// combine three cells per side, live frames six.

namespace lumo {

inline constexpr int kFineWidth = 4116;
inline constexpr int kFineHeight = 3072;
inline constexpr int kQuickWidth = 1372;
inline constexpr int kQuickHeight = 1024;
inline constexpr int kLiveWidth = 686;
inline constexpr int kLiveHeight = 512;

}  // namespace lumo
