// The driver's C entry points: the simulated camera does the work unless the camera choice
// names a backend module.

#include "senslink/senslink.h"

#include "senslink/backend.h"
#include "senslink/camera_choice.h"
#include "senslink/camera_sim.h"

using lumo::CameraRecord;
using lumo::RectL;
using lumo::SenslinkFrame;
using lumo::sim::CameraSim;

extern "C" {

// Each entry point asks activeBackend() anew on every call, so a backend in force at that moment
// takes the call, and otherwise the CameraSim singleton does.
std::int32_t GB_PowerOff(CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->powerOff(record);
    }
    return CameraSim::instance().powerOff(record);
}

std::int32_t GB_CheckCameraPower(CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->checkPower(record);
    }
    return CameraSim::instance().checkPower(record);
}

std::int32_t GB_SetExposure(CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->setExposure(record);
    }
    return CameraSim::instance().setExposure(record);
}

// The reserved argument is not passed on; the gain comes from the record.
std::int32_t GB_SetCDSGain(std::int32_t, CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->setGain(record);
    }
    return CameraSim::instance().setGain(record);
}

std::int32_t GB_GetMallocSize(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->getMallocSize(image, rect, record);
    }
    return CameraSim::instance().getMallocSize(image, rect, record);
}

// The reserved argument is dropped as well.
std::int32_t GB_OnShutter(SenslinkFrame* image, RectL rect, std::int32_t, CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->onShutter(image, rect, record);
    }
    return CameraSim::instance().onShutter(image, rect, record);
}

std::int32_t GB_WhiteBalance(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->whiteBalance(image, rect, record);
    }
    // The simulation path does not receive image, only the rectangle and the record.
    return CameraSim::instance().whiteBalance(rect, record);
}

std::int32_t GB_BlackBalance(RectL rect, CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->blackBalance(rect, record);
    }
    return CameraSim::instance().blackBalance(rect, record);
}

std::int32_t GB_ResetTable(CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->resetTable(record);
    }
    return CameraSim::instance().resetTable(record);
}

std::int32_t GB_CheckStatus(CameraRecord* record) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->checkStatus(record);
    }
    return CameraSim::instance().checkStatus(record);
}

std::int32_t GB_GetWhiteGains(CameraRecord* record, double* rgb) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->whiteGains(record, rgb);
    }
    return CameraSim::instance().whiteGains(record, rgb);
}

std::int32_t GB_SetWhiteGains(CameraRecord* record, const double* rgb) {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->setWhiteGains(record, rgb);
    }
    return CameraSim::instance().setWhiteGains(record, rgb);
}

// Without a backend, every feature flag in kCameraOffersAll is reported.
std::uint32_t senslink_camera_features() {
    if (const lumo::SenslinkBackend* b = lumo::activeBackend()) {
        return b->features();
    }
    return lumo::kCameraOffersAll;
}

}  // extern "C"
