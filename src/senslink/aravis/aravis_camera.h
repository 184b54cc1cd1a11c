#pragma once

// A GenICam camera (GigE Vision, USB3 Vision, or Aravis's in-process fake) behind the GB_
// calls. One worker thread opens the device when a power check asks for it and releases
// devices that stopped answering: both can block for seconds on a dead camera, so no caller
// waits on them longer than it chooses, and every wait polls AbortRequest every 5 ms.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "senslink/aravis/frame_sampler.h"
#include "senslink/aravis/pixel_convert.h"
#include "senslink/camera_features.h"
#include "senslink/senslink.h"

namespace lumo::arv {

class AravisCamera {
public:
    explicit AravisCamera(std::string deviceId);
    ~AravisCamera();
    AravisCamera(const AravisCamera&) = delete;
    AravisCamera& operator=(const AravisCamera&) = delete;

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
    // The camera's own balance ratios where it has them, else the gains applied here.
    std::int32_t whiteGains(CameraRecord* record, double* rgb);
    std::int32_t setWhiteGains(CameraRecord* record, const double* rgb);
    // The kCameraOffers... bits of the device last opened; all of them before one has opened.
    std::uint32_t features() const { return features_.load(); }

    // A float, integer or enumeration (its value) feature of the open device, or a command
    // (executed on write), for tests and diagnosis; false when no device is open or it has no
    // such feature.
    bool feature(const char* name, double& value, bool write);

    struct Device;

private:
    using SteadyClock = std::chrono::steady_clock;
    enum class Grab { Frame, Aborted, Lost };

    void workerLoop();
    std::shared_ptr<Device> currentDevice();
    // Hands a device that stopped answering to the worker, which releases it.
    void retire(std::shared_ptr<Device>&& device);
    // The record's exposure and gain, when valid, become the ones the camera should have.
    void takeSettings(CameraRecord* record);
    // With shotMutex_ held: pending exposure and gain reach the camera.
    bool applySettings(Device& d);
    // With shotMutex_ held: the region and binning of `sampler_`, acquisition running.
    bool startStream(Device& d, bool live);
    // With shotMutex_ held: a stream of `buffers` frames of the region set, acquisition running.
    bool openStream(Device& d, int buffers);
    // Stops acquisition and takes the camera out of triggered acquisition.
    void stopStream(Device& d);
    // With shotMutex_ held and the camera idle: frames start on the trigger input, so a frame
    // arriving tells that the input fired.
    bool armTrigger(Device& d);
    // Waits for a frame (the newest one already waiting, for live) and leaves it in frame_.
    Grab grabFrame(Device& d, CameraRecord* record, bool newest,
                   const std::function<void(double)>& tick);
    void releaseFrame(Device& d);
    // Converts frame_ into rows [0, height) of out; false when aborted.
    bool renderFrame(Device& d, const Tone& tone, std::uint8_t* out, int bytesPerLine,
                     CameraRecord* record, const std::function<void(double)>& progress);
    // contrast: the enhancement's contrast level 0..15 (0: none).
    Tone toneFor(std::uint32_t modeWord, bool balanced, int contrast) const;
    // One whole quick frame (or the balance rectangle of it) averaged per channel, without the
    // software balances; the result of the shot when it is not 1.
    std::int32_t measure(CameraRecord* record, RectL rect, std::array<double, 3>& mean);
    std::int32_t failLost(std::shared_ptr<Device>&& d, CameraRecord* record);
    void adjustExposure(CameraRecord* record, const std::uint8_t* frame, int width, int height,
                        int bytesPerLine, std::uint32_t modeWord);

    const std::string deviceId_;

    std::mutex mutex_;  // device_, graveyard_, wanted_, attempts_, quit_
    std::condition_variable wake_;
    std::condition_variable attempted_;
    std::shared_ptr<Device> device_;
    std::vector<std::shared_ptr<Device>> graveyard_;
    SteadyClock::time_point wantedUntil_{};
    std::uint64_t attempts_ = 0;
    bool quit_ = false;

    // One user of the camera's controls and stream at a time.
    std::mutex shotMutex_;
    std::atomic<std::uint32_t> exposure_{0};
    std::atomic<std::uint32_t> gain_{0};
    std::atomic<double> gamma_{0.45};
    std::atomic<bool> settingsPending_{false};
    std::atomic<std::uint32_t> features_{kCameraOffersAll};
    mutable std::mutex balanceMutex_;
    std::array<double, 3> white_{1.0, 1.0, 1.0};  // blue, green, red
    std::array<double, 3> black_{0.0, 0.0, 0.0};
    FrameSampler sampler_;
    std::vector<std::uint8_t> bgr_;      // the region of interest as BGR, reused frame to frame
    std::vector<std::uint8_t> scratch_;  // balance frames

    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace lumo::arv
