#pragma once

// A camera backend behind the GB_ functions: the same calls with the same answers, loaded
// from a module of its own (dlopen) only when the camera choice names it, so that the driver
// library itself needs nothing a machine without that camera lacks.

#include <cstdint>

#include "senslink/camera_features.h"
#include "senslink/senslink.h"

namespace lumo {

inline constexpr std::uint32_t kSenslinkBackendVersion = 2;

extern "C" {

struct SenslinkBackend {
    std::uint32_t version;  // kSenslinkBackendVersion
    std::int32_t (*powerOff)(CameraRecord*);
    std::int32_t (*checkPower)(CameraRecord*);
    std::int32_t (*setExposure)(CameraRecord*);
    std::int32_t (*setGain)(CameraRecord*);
    std::int32_t (*getMallocSize)(SenslinkFrame*, RectL, CameraRecord*);
    std::int32_t (*onShutter)(SenslinkFrame*, RectL, CameraRecord*);
    std::int32_t (*whiteBalance)(SenslinkFrame*, RectL, CameraRecord*);
    std::int32_t (*blackBalance)(RectL, CameraRecord*);
    std::int32_t (*resetTable)(CameraRecord*);
    std::int32_t (*checkStatus)(CameraRecord*);
    std::int32_t (*whiteGains)(CameraRecord*, double*);
    std::int32_t (*setWhiteGains)(CameraRecord*, const double*);
    std::uint32_t (*features)();  // kCameraOffers... bits of the camera it drives
};

// The one symbol a backend module exports. deviceId is empty for the first device found.
// Null when the module cannot serve (it says why in *error, a static string).
using SenslinkBackendEntry = const SenslinkBackend* (*)(const char* deviceId, const char** error);
inline constexpr const char* kSenslinkBackendEntryName = "senslink_backend_open";

}  // extern "C"

}  // namespace lumo
