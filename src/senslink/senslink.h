#pragma once

// The camera driver's C interface, every call blocking. The camera control library is
// the only caller. Settings travel in the camera record, which the driver reads at each call;
// the driver writes back Exposure (auto exposure may change it), the progress bytes,
// StatusCode, Busy and TriggerFlag.

#include <cstdint>

#include "senslink/camera_record.h"

namespace lumo {

// 40-byte bitmap header as the driver fills it (24 bits per pixel, bottom-up rows).
#pragma pack(push, 1)
struct SenslinkBitmapHeader {
    std::uint32_t size;  // 40
    std::int32_t width;
    std::int32_t height;        // positive: bottom-up rows
    std::uint16_t planes;       // 1
    std::uint16_t bitCount;     // 24
    std::uint32_t compression;  // 0
    std::uint32_t sizeImage;    // bytesPerLine * height
    std::int32_t xPelsPerMeter;
    std::int32_t yPelsPerMeter;
    std::uint32_t clrUsed;
    std::uint32_t clrImportant;
};
#pragma pack(pop)
static_assert(sizeof(SenslinkBitmapHeader) == 40);

// The frame image fields that cross to the driver. GB_GetMallocSize fills the geometry and the
// header for the frame a rectangle yields; GB_OnShutter writes the frame into `pixels`, which
// must hold bytesPerLine * height bytes.
struct SenslinkFrame {
    SenslinkBitmapHeader* header = nullptr;  // filled by GB_GetMallocSize when not null
    std::uint32_t captureMode = 0;           // the live state, written by the capture
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerLine = 0;  // ((24 * width + 31) / 32) * 4
    std::uint8_t* pixels = nullptr;
};

}  // namespace lumo

extern "C" {

std::int32_t GB_PowerOff(lumo::CameraRecord* record);
// 1 powered and ready; -10; 0 with the reason in StatusCode (-11, -12, -13); other: failure.
std::int32_t GB_CheckCameraPower(lumo::CameraRecord* record);
std::int32_t GB_SetExposure(lumo::CameraRecord* record);
std::int32_t GB_SetCDSGain(std::int32_t reserved, lumo::CameraRecord* record);
std::int32_t GB_GetMallocSize(lumo::SenslinkFrame* image, lumo::RectL rect,
                              lumo::CameraRecord* record);
// Negative result: failure. Returns early once AbortRequest is 1.
std::int32_t GB_OnShutter(lumo::SenslinkFrame* image, lumo::RectL rect, std::int32_t reserved,
                          lumo::CameraRecord* record);
std::int32_t GB_WhiteBalance(lumo::SenslinkFrame* image, lumo::RectL rect,
                             lumo::CameraRecord* record);
std::int32_t GB_BlackBalance(lumo::RectL rect, lumo::CameraRecord* record);
std::int32_t GB_ResetTable(lumo::CameraRecord* record);
std::int32_t GB_CheckStatus(lumo::CameraRecord* record);
// The white balance gains in force, red, green, blue (1.0 each when none was measured), so a
// measured balance can outlive the process. 1 done; -1 without a record or gains; -2 a gain
// outside 0.25..4 (nothing changed); -3 the camera cannot take them.
std::int32_t GB_GetWhiteGains(lumo::CameraRecord* record, double* rgb);
std::int32_t GB_SetWhiteGains(lumo::CameraRecord* record, const double* rgb);

}  // extern "C"
