// The Aravis backend module's entry: one camera per process, opened by the first power check.

#include <memory>
#include <string>

#include "senslink/aravis/aravis_camera.h"
#include "senslink/backend.h"

namespace {

using lumo::CameraRecord;
using lumo::RectL;
using lumo::SenslinkFrame;
using lumo::arv::AravisCamera;

// The camera lives in a function-local static that stays null until senslink_backend_open creates
// it. Every forwarding function below dereferences it directly, so each one needs the open call to
// have happened first.
std::unique_ptr<AravisCamera>& camera() {
    static std::unique_ptr<AravisCamera> instance;
    return instance;
}

std::int32_t powerOff(CameraRecord* r) {
    return camera()->powerOff(r);
}
std::int32_t checkPower(CameraRecord* r) {
    return camera()->checkPower(r);
}
std::int32_t setExposure(CameraRecord* r) {
    return camera()->setExposure(r);
}
std::int32_t setGain(CameraRecord* r) {
    return camera()->setGain(r);
}
std::int32_t getMallocSize(SenslinkFrame* i, RectL rect, CameraRecord* r) {
    return camera()->getMallocSize(i, rect, r);
}
std::int32_t onShutter(SenslinkFrame* i, RectL rect, CameraRecord* r) {
    return camera()->onShutter(i, rect, r);
}
// The table's white-balance slot passes a frame pointer, but the camera's white balance works only
// from the rectangle and the record, so the frame is dropped here.
std::int32_t whiteBalance(SenslinkFrame*, RectL rect, CameraRecord* r) {
    return camera()->whiteBalance(rect, r);
}
std::int32_t blackBalance(RectL rect, CameraRecord* r) {
    return camera()->blackBalance(rect, r);
}
std::int32_t resetTable(CameraRecord* r) {
    return camera()->resetTable(r);
}
std::int32_t checkStatus(CameraRecord* r) {
    return camera()->checkStatus(r);
}
std::int32_t whiteGains(CameraRecord* r, double* rgb) {
    return camera()->whiteGains(r, rgb);
}
std::int32_t setWhiteGains(CameraRecord* r, const double* rgb) {
    return camera()->setWhiteGains(r, rgb);
}
std::uint32_t features() {
    return camera()->features();
}

// This is a positional aggregate: the entries must follow the member order of SenslinkBackend,
// starting with the version. A member added or moved there needs the same change here.
const lumo::SenslinkBackend kTable = {lumo::kSenslinkBackendVersion,
                                      powerOff,
                                      checkPower,
                                      setExposure,
                                      setGain,
                                      getMallocSize,
                                      onShutter,
                                      whiteBalance,
                                      blackBalance,
                                      resetTable,
                                      checkStatus,
                                      whiteGains,
                                      setWhiteGains,
                                      features};

}  // namespace

extern "C" __attribute__((visibility("default"))) const lumo::SenslinkBackend*
senslink_backend_open(const char* deviceId, const char** error) {
    // Only the first open creates the camera. Later opens return the same table and ignore their
    // deviceId. A null id becomes the empty string.
    if (!camera()) {
        camera() = std::make_unique<AravisCamera>(deviceId ? deviceId : "");
    }
    (void)error;
    return &kTable;
}

// A feature of the open device, read or written (write != 0); 1 on success. For tests.
extern "C" __attribute__((visibility("default"))) int senslink_aravis_feature(const char* name,
                                                                              double* value,
                                                                              int write) {
    // Returns 0 when no camera exists yet, when value is null, or when the feature call fails. Any
    // nonzero write counts as a write.
    return camera() && value && camera()->feature(name, *value, write != 0) ? 1 : 0;
}
