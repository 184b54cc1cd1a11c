#pragma once

// What the camera behind the GB_ functions can do beyond exposure and gain, for the program to
// grey out the settings a camera ignores. The simulated camera offers everything; a GenICam
// camera offers what its nodes provide (known once it has been opened; before that everything
// counts as offered, so a slow camera greys nothing out).

#include <cstdint>

namespace lumo {

inline constexpr std::uint32_t kCameraOffersTrigger = 0x1;      // external trigger input
inline constexpr std::uint32_t kCameraOffersGamma = 0x2;        // Tone
inline constexpr std::uint32_t kCameraOffersEnhancement = 0x4;  // contrast, level, sharpness
inline constexpr std::uint32_t kCameraOffersCooling = 0x8;      // a cooler to switch
inline constexpr std::uint32_t kCameraOffersAll = 0xF;

}  // namespace lumo

extern "C" {

// The kCameraOffers... bits of the camera in use.
std::uint32_t senslink_camera_features();

}  // extern "C"
