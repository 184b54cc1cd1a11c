#pragma once

// The simulated camera behind the GB_ functions: one camera per process, shared by every
// record that talks to it.

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "senslink/frame_geometry.h"
#include "senslink/radiance.h"
#include "senslink/scene.h"
#include "senslink/senslink.h"
#include "senslink/sensor_model.h"
#include "senslink/sim_control.h"

namespace lumo::sim {

class CameraSim {
public:
    static CameraSim& instance();

    std::int32_t powerOff(CameraRecord* record);
    std::int32_t checkPower(CameraRecord* record);
    std::int32_t setExposure(CameraRecord* record);
    std::int32_t setGain(CameraRecord* record);
    std::int32_t getMallocSize(SenslinkFrame* image, RectL rect, CameraRecord* record);
    std::int32_t onShutter(SenslinkFrame* image, RectL rect, CameraRecord* record);
    std::int32_t whiteBalance(RectL rect, CameraRecord* record);
    std::int32_t blackBalance(RectL rect, CameraRecord* record);
    std::int32_t resetTable(CameraRecord* record);
    std::int32_t checkStatus(CameraRecord* record);
    std::int32_t whiteGains(CameraRecord* record, double* rgb) const;
    std::int32_t setWhiteGains(CameraRecord* record, const double* rgb);

    void configure(const Settings& settings);
    Settings settings() const;
    void reset();
    void fireTrigger();
    void setFocus(double micrometres);
    double focusNow() const;
    Status status() const;

private:
    using Duration = Clock::Duration;

    struct Snapshot {
        Settings settings;
        std::array<double, 3> whiteGain;
        std::array<double, 3> blackOffset;
        double focus;
        bool powered;
        long long frame;
    };

    CameraSim() = default;
    void reloadSettingsFile();
    Snapshot snapshot() const;
    Duration scaled(double seconds, const Settings& s) const;
    // Waits through the clock in steps of at most 5 ms; false when an abort arrived.
    bool waitFor(Duration d, CameraRecord* record, const std::function<void(double)>& tick);
    // A balance measurement: Busy raised, power checked and the exposure waited out with the
    // progress byte rising, then `measure` with the exposure waited. -1 without a record, -3
    // unpowered, 0 aborted.
    std::int32_t balance(
        CameraRecord* record,
        const std::function<std::int32_t(const Snapshot&, std::uint32_t)>& measure);
    ModelParams modelParams(CameraRecord* record, const Snapshot& s, std::uint32_t exposure,
                            bool enhance) const;
    void ensureScene(const Settings& s);
    const RadianceBuffer& cachedLight(std::uint32_t operationMode);
    void adjustExposure(CameraRecord* record, const Snapshot& s, std::uint32_t modeWord);
    // Renders the frame into the caller's block; false when cancelled by an abort.
    bool renderFrame(const FrameLayout& f, std::uint8_t* pixels, int bytesPerLine,
                     CameraRecord* record, const Snapshot& s, bool enhance,
                     const std::function<void(int, int)>& progress);

    mutable std::mutex mutex_;  // settings, balances, counters, trigger, power
    Settings settings_;
    int powerFaultLeft_ = 0;
    int shutterFaultLeft_ = 1;
    bool powered_ = false;
    std::array<double, 3> whiteGain_{1.0, 1.0, 1.0};  // blue, green, red
    std::array<double, 3> blackOffset_{0.0, 0.0, 0.0};
    long long frames_ = 0;
    long long powerChecks_ = 0;
    bool triggerPending_ = false;
    Duration lastTrigger_{};
    // When the last live frame was delivered: frames come at the camera's own pace, so time the
    // caller spends between two frames is not added to the frame period.
    Duration lastLiveFrame_{};
    bool haveLiveFrame_ = false;
    double focusBase_ = 0.0;
    Duration wanderStart_{};
    std::uint64_t generation_ = 0;  // bumped when the scene may have changed

    std::mutex fileMutex_;
    std::string filePath_;
    std::timespec fileTime_{};
    long long fileSize_ = -1;

    // Owned by the thread holding shotMutex_: one exposure at a time.
    std::mutex shotMutex_;
    std::uint64_t sceneGeneration_ = ~0ull;
    Scene sceneKind_ = Scene::Specimen;
    std::uint32_t sceneSeed_ = 0;
    double sceneLevel_ = -1.0;
    std::unique_ptr<SceneSource> scene_;
    RadianceBuffer liveLight_;
    RadianceBuffer quickLight_;
    RadianceBuffer stillLight_;
    RadianceBuffer blurred_;
    std::vector<float> blurScratch_;
    SensorModel model_;
};

}  // namespace lumo::sim
