// The driver's C entry points; the simulated camera does the work.

#include "senslink/senslink.h"

#include "senslink/camera_sim.h"

using lumo::CameraRecord;
using lumo::RectL;
using lumo::SenslinkFrame;
using lumo::sim::CameraSim;

extern "C" {

std::int32_t GB_PowerOff(CameraRecord* record) {
    return CameraSim::instance().powerOff(record);
}

std::int32_t GB_CheckCameraPower(CameraRecord* record) {
    return CameraSim::instance().checkPower(record);
}

std::int32_t GB_SetExposure(CameraRecord* record) {
    return CameraSim::instance().setExposure(record);
}

std::int32_t GB_SetCDSGain(std::int32_t, CameraRecord* record) {
    return CameraSim::instance().setGain(record);
}

std::int32_t GB_GetMallocSize(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    return CameraSim::instance().getMallocSize(image, rect, record);
}

std::int32_t GB_OnShutter(SenslinkFrame* image, RectL rect, std::int32_t, CameraRecord* record) {
    return CameraSim::instance().onShutter(image, rect, record);
}

std::int32_t GB_WhiteBalance(SenslinkFrame*, RectL rect, CameraRecord* record) {
    return CameraSim::instance().whiteBalance(rect, record);
}

std::int32_t GB_BlackBalance(RectL rect, CameraRecord* record) {
    return CameraSim::instance().blackBalance(rect, record);
}

std::int32_t GB_ResetTable(CameraRecord* record) {
    return CameraSim::instance().resetTable(record);
}

std::int32_t GB_CheckStatus(CameraRecord* record) {
    return CameraSim::instance().checkStatus(record);
}

}  // extern "C"
