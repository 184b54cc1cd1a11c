#include "senslink/senslink.h"

#include <atomic>
#include <cstring>

#include "senslink/frame_geometry.h"

using lumo::CameraRecord;
using lumo::RectL;
using lumo::SenslinkFrame;

namespace {

std::atomic<bool> g_powered{false};

void fillHeader(SenslinkFrame* image, const lumo::sim::FrameLayout& f) {
    image->width = f.width;
    image->height = f.height;
    image->bytesPerLine = f.bytesPerLine;
    if (image->header) {
        lumo::SenslinkBitmapHeader h{};
        h.size = sizeof(h);
        h.width = f.width;
        h.height = f.height;
        h.planes = 1;
        h.bitCount = 24;
        h.sizeImage = static_cast<std::uint32_t>(f.bytesPerLine) * f.height;
        *image->header = h;
    }
}

}  // namespace

extern "C" {

std::int32_t GB_PowerOff(CameraRecord*) {
    g_powered = false;
    return 1;
}

std::int32_t GB_CheckCameraPower(CameraRecord* record) {
    if (!record) {
        return -1;
    }
    g_powered = true;
    record->StatusCode = 0;
    return 1;
}

std::int32_t GB_SetExposure(CameraRecord* record) {
    return record ? 1 : 0;
}
std::int32_t GB_SetCDSGain(std::int32_t, CameraRecord* record) {
    return record ? 1 : 0;
}

std::int32_t GB_GetMallocSize(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    if (!image || !record) {
        return -1;
    }
    lumo::sim::FrameLayout f;
    if (!lumo::sim::computeLayout(record->OperationMode, record->ModeWord, rect, f)) {
        f = {};
        fillHeader(image, f);
        return -1;
    }
    fillHeader(image, f);
    return 1;
}

std::int32_t GB_OnShutter(SenslinkFrame* image, RectL rect, std::int32_t, CameraRecord* record) {
    if (!image || !record || !image->pixels) {
        return -1;
    }
    lumo::sim::FrameLayout f;
    if (!lumo::sim::computeLayout(record->OperationMode, record->ModeWord, rect, f)) {
        return -1;
    }
    if (f.width != image->width || f.height != image->height ||
        image->bytesPerLine < 3 * image->width) {
        return -2;
    }
    for (int y = 0; y < f.height; ++y) {
        std::uint8_t* p =
            image->pixels + static_cast<std::ptrdiff_t>(f.height - 1 - y) * image->bytesPerLine;
        for (int x = 0; x < f.width; ++x) {
            const int sx = f.map.sensorX(x, y) * f.mode.scale;
            const int sy = f.map.sensorY(x, y) * f.mode.scale;
            p[3 * x + 0] = static_cast<std::uint8_t>(96 + (sx * 64) / 4116);
            p[3 * x + 1] = static_cast<std::uint8_t>(96 + (sy * 64) / 3072);
            p[3 * x + 2] = 160;
        }
    }
    return 1;
}

std::int32_t GB_WhiteBalance(SenslinkFrame*, RectL, CameraRecord* record) {
    return record ? 1 : 0;
}
std::int32_t GB_BlackBalance(RectL, CameraRecord* record) {
    return record ? 1 : 0;
}
std::int32_t GB_ResetTable(CameraRecord* record) {
    return record ? 1 : 0;
}
std::int32_t GB_CheckStatus(CameraRecord* record) {
    return record ? 1 : 0;
}

}  // extern "C"
