/*
 * Drives a GenICam camera through Aravis as the camera behind a CameraRecord. It turns record
 * words into exposure, gain and gamma, streams frames into a FrameSampler, and writes tone-mapped
 * 24-bit rows back with progress bytes. A worker thread opens the device when a power check asks
 * for it, and later releases retired devices, so calls that may block for seconds stay off the
 * caller's thread. shotMutex_ serialises every use of the open device; mutex_ guards device_, the
 * graveyard and the open-request state. When no camera balance-ratio nodes exist, white and black
 * balance live in software tables, guarded by balanceMutex_.
 */
#include "senslink/aravis/aravis_camera.h"

#include <arv.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "senslink/aravis/library_handover.h"
#include "senslink/enhance.h"
#include "senslink/record_access.h"

namespace lumo::arv {
namespace {

using namespace std::chrono_literals;

// Record exposure words count in these units per second; applySettings turns them into
// microseconds with units * 1e6 / kUnitsPerSecond, so 16020 units is 1e6 µs, one second.
constexpr double kUnitsPerSecond = 16020.0;
// Upper bound, in record units, that setExposure, takeSettings and the auto-exposure step accept
// or clamp to.
constexpr std::uint32_t kMaxExposure = 2178720;
// Bits tested in the record's mode word: the two auto-exposure requests, then grey output and
// negative output as read by toneFor.
constexpr std::uint32_t kContinuousAE = 0x10000;
constexpr std::uint32_t kOneShotAE = 0x400000;
constexpr std::uint32_t kMonochrome = 0x40;
constexpr std::uint32_t kNegative = 0x20;
// Buffers queued for live streaming, for a single still, and (kTriggerBuffers) while waiting on
// the trigger input.
constexpr int kLiveBuffers = 4;
constexpr int kStillBuffers = 2;
// How long a power check waits for an attempt to open the device (discovery of a GigE Vision
// camera takes about a second; a dead one's address about 2.5 s).
constexpr auto kOpenWait = 4s;
// How long the worker keeps trying to open the device after the last power check asked.
constexpr auto kWantedFor = 5s;
// Fixed part of the time grabFrame waits for a frame before it takes the camera as lost.
constexpr double kLateFrameAllowance = 3.0;  // seconds
constexpr int kTriggerBuffers = 2;
// Highest enhancement level; enhanceLevel and the contrast bend clamp to it.
constexpr int kMaxEnhanceLevel = 15;

// Clears a pending GError and reports whether there was none, so one GError* can be reused across
// a run of calls and checked once at the end.
bool ok(GError*& error) {
    if (error) {
        g_clear_error(&error);
        return false;
    }
    return true;
}

// The camera's own balance ratios, red, green, blue; false when it refused one.
bool readBalanceRatios(ArvCamera* camera, std::array<double, 3>& rgb) {
    // A single error carries through all three channels; the selector is written before each read
    // because the ratio node reads the channel it selects.
    GError* error = nullptr;
    const char* names[3] = {"Red", "Green", "Blue"};
    for (std::size_t c = 0; c < 3; ++c) {
        arv_camera_set_string(camera, "BalanceRatioSelector", names[c], &error);
        rgb[c] = arv_camera_get_float(camera, "BalanceRatio", &error);
    }
    return ok(error);
}

// Mirror of readBalanceRatios: any refusal in any channel makes the whole write report false,
// though earlier channels may already be written.
bool writeBalanceRatios(ArvCamera* camera, const std::array<double, 3>& rgb) {
    GError* error = nullptr;
    const char* names[3] = {"Red", "Green", "Blue"};
    for (std::size_t c = 0; c < 3; ++c) {
        arv_camera_set_string(camera, "BalanceRatioSelector", names[c], &error);
        arv_camera_set_float(camera, "BalanceRatio", rgb[c], &error);
    }
    return ok(error);
}

// Colour first: the formats in the order the backend prefers them.
constexpr PixelFormat kPreference[] = {
    PixelFormat::BGR8,     PixelFormat::RGB8,     PixelFormat::BayerRG8, PixelFormat::BayerGR8,
    PixelFormat::BayerGB8, PixelFormat::BayerBG8, PixelFormat::Mono8,    PixelFormat::Mono16,
};

}  // namespace

// An open device: the camera, its stream while acquiring, and what was learnt when it opened.
struct AravisCamera::Device {
    // Owned references: release() unrefs stream and camera and gives frame back to the stream.
    ArvCamera* camera = nullptr;
    ArvStream* stream = nullptr;
    ArvBuffer* frame = nullptr;  // taken from the stream, given back after conversion
    // Id of the control-lost handler; it must be disconnected before the Device goes, because the
    // handler holds a raw pointer to it.
    gulong lostHandler = 0;
    // Set from the control-lost signal or by failLost, and read from any thread; once true, no
    // further stop calls are sent to the camera.
    std::atomic<bool> lost{false};
    int sensorWidth = 0;
    int sensorHeight = 0;
    // Largest binning both axes allow, clamped to 1..16 in openDevice.
    int maxBinning = 1;
    bool balanceRatio = false;
    bool gamma = false;       // a Gamma node
    std::string triggerLine;  // the trigger input (a Line source); empty: no trigger
    bool armed = false;       // acquiring with frames started by the trigger input
    PixelFormat format = PixelFormat::Mono8;
    // Used by grabFrame for its wait timing; updated when AcquisitionFrameRate is written through
    // feature().
    double frameRate = 10.0;
    int widthStep = 1;
    int heightStep = 1;
    int offsetXStep = 1;
    int offsetYStep = 1;
    // Region the open stream was started with; grabFrame rejects frames of other sizes and
    // startStream reuses a live stream only while this matches.
    Roi streaming;
    bool acquiring = false;
    // Whether the open stream was started for live view, so a live request can keep it running
    // between frames.
    bool liveStream = false;

    // Blocks for seconds on a camera that stopped answering: the worker calls it.
    void release() {
        // The held frame goes back before the stream is unreffed, because the stream owns the
        // buffer pool.
        if (frame && stream) {
            arv_stream_push_buffer(stream, frame);
        }
        frame = nullptr;
        // Disconnecting first keeps onControlLost from firing into a Device that is about to be
        // freed.
        if (camera && lostHandler) {
            g_signal_handler_disconnect(arv_camera_get_device(camera), lostHandler);
            lostHandler = 0;
        }
        if (stream) {
            // A lost camera is not asked to stop, since it would not answer.
            if (acquiring && !lost) {
                arv_camera_stop_acquisition(camera, nullptr);
            }
            g_object_unref(stream);
            stream = nullptr;
        }
        if (camera) {
            g_object_unref(camera);
            camera = nullptr;
        }
    }
};

namespace {

// Runs on the control-lost signal; it only raises the flag, and the threads that use the device
// notice it and retire it.
void onControlLost(ArvDevice*, gpointer data) {
    static_cast<AravisCamera::Device*>(data)->lost.store(true);
}

// Width and height maxima shrink with binning: a 2448-pixel sensor at binning 2 gives 1224. Steps
// stay as the camera reported them.
RoiLimits limitsOf(const AravisCamera::Device& d, int binning) {
    RoiLimits l;
    l.widthMax = d.sensorWidth / binning;
    l.heightMax = d.sensorHeight / binning;
    l.widthStep = d.widthStep;
    l.heightStep = d.heightStep;
    l.offsetXStep = d.offsetXStep;
    l.offsetYStep = d.offsetYStep;
    return l;
}

// The camera's trigger input: its own trigger source when that is a line, otherwise the first
// line it lists. Empty when it has no frame trigger or no line to start it.
std::string triggerLineOf(ArvCamera* cam) {
    GError* error = nullptr;
    const bool has = arv_camera_is_feature_available(cam, "TriggerMode", &error) && ok(error) &&
                     arv_camera_is_feature_available(cam, "TriggerSource", &error) && ok(error);
    // Clears an error left behind when the && chain stopped early at a failing ok().
    ok(error);
    if (!has) {
        return {};
    }
    const auto isLine = [](const char* name) { return name && std::strncmp(name, "Line", 4) == 0; };
    const char* current = arv_camera_get_trigger_source(cam, &error);
    // The current source wins when it is a line; otherwise the loop takes the first listed source
    // whose name starts with "Line".
    std::string line = ok(error) && isLine(current) ? current : "";
    guint count = 0;
    const char** sources = arv_camera_dup_available_trigger_sources(cam, &count, &error);
    for (guint i = 0; line.empty() && sources && i < count; ++i) {
        if (isLine(sources[i])) {
            line = sources[i];
        }
    }
    // The list is freed whether or not a line was found; a failed listing leaves sources null and
    // the loop does nothing.
    g_free(sources);
    ok(error);
    return line;
}

std::uint32_t featuresOf(const AravisCamera::Device& d) {
    // Enhancement is done here, in software, like grey and negative. No GenICam node switches a
    // cooler in a way common to cameras, so cooling is never offered.
    std::uint32_t bits = kCameraOffersEnhancement;
    if (!d.triggerLine.empty()) {
        bits |= kCameraOffersTrigger;
    }
    if (d.gamma) {
        bits |= kCameraOffersGamma;
    }
    return bits;
}

double loadGamma(const CameraRecord* r) {
    double g;
    std::memcpy(&g, reinterpret_cast<const std::byte*>(r) + offsetof(CameraRecord, Gamma),
                sizeof g);
    // A record gamma that is not finite or not positive falls back to 0.45.
    return std::isfinite(g) && g > 0.0 ? g : 0.45;
}

// Level 0..15 of an enhancement whose switch is on (0 when off), as the camera library writes
// them: the switch word and the second of its four level words.
int enhanceLevel(CameraRecord* record, std::size_t onOffset, std::size_t levelsOffset) {
    // Only a switch word of exactly 1 counts as on; a level word above 15 reads as 15, so 20 gives
    // 15.
    if (loadRecordWord(record, onOffset) != 1) {
        return 0;
    }
    return static_cast<int>(std::min<std::uint32_t>(
        loadRecordWord(record, levelsOffset + sizeof(std::uint32_t)), kMaxEnhanceLevel));
}

std::shared_ptr<AravisCamera::Device> openDevice(const std::string& id) {
    // Ids starting with "Fake" need Aravis's fake interface enabled before lookup.
    if (id.rfind("Fake", 0) == 0) {
        arv_enable_interface("Fake");
    }
    GError* error = nullptr;
    auto d = std::make_shared<AravisCamera::Device>();
    // An empty id passes null, which makes Aravis open the first camera it finds.
    d->camera = arv_camera_new(id.empty() ? nullptr : id.c_str(), &error);
    if (!d->camera) {
        g_clear_error(&error);
        return nullptr;
    }
    // Every failure after the camera exists goes through here, so the partly set up Device is
    // released and null is returned.
    const auto fail = [&] {
        g_clear_error(&error);
        d->release();
        return nullptr;
    };
    ArvCamera* cam = d->camera;
    arv_camera_get_sensor_size(cam, &d->sensorWidth, &d->sensorHeight, &error);
    // Cameras that do not report a sensor size fall back to the upper width and height bounds;
    // non-positive sizes still fail the open.
    if (!ok(error) || d->sensorWidth <= 0 || d->sensorHeight <= 0) {
        gint min = 0;
        arv_camera_get_width_bounds(cam, &min, &d->sensorWidth, &error);
        arv_camera_get_height_bounds(cam, &min, &d->sensorHeight, &error);
        if (!ok(error) || d->sensorWidth <= 0 || d->sensorHeight <= 0) {
            return fail();
        }
    }
    if (arv_camera_is_binning_available(cam, &error) && ok(error)) {
        gint minX = 1, maxX = 1, minY = 1, maxY = 1;
        arv_camera_get_x_binning_bounds(cam, &minX, &maxX, &error);
        arv_camera_get_y_binning_bounds(cam, &minY, &maxY, &error);
        // Binning uses the smaller of the two axis maxima, because startStream bins both axes by
        // the same factor.
        d->maxBinning = ok(error) ? std::clamp(std::min(maxX, maxY), 1, 16) : 1;
    }
    ok(error);
    guint count = 0;
    const char** names = arv_camera_dup_available_pixel_formats_as_strings(cam, &count, &error);
    // Indexed by PixelFormat; names the backend cannot map stay false and are never chosen.
    bool offered[kPixelFormatCount] = {};
    for (guint i = 0; names && i < count; ++i) {
        PixelFormat f;
        if (names[i] && pixelFormatFromName(names[i], f)) {
            offered[static_cast<int>(f)] = true;
        }
    }
    g_free(names);
    if (!ok(error)) {
        return fail();
    }
    // Walks kPreference in order, so a camera offering both Mono8 and BayerRG8 gets BayerRG8.
    const PixelFormat* chosen =
        std::find_if(std::begin(kPreference), std::end(kPreference),
                     [&](PixelFormat f) { return offered[static_cast<int>(f)]; });
    if (chosen == std::end(kPreference)) {
        return fail();
    }
    d->format = *chosen;
    arv_camera_set_pixel_format_from_string(cam, pixelFormatName(d->format), &error);
    if (!ok(error)) {
        return fail();
    }
    // A failure to set continuous mode is cleared and ignored; the open goes on.
    arv_camera_set_acquisition_mode(cam, ARV_ACQUISITION_MODE_CONTINUOUS, &error);
    ok(error);
    // The exposure and gain are the user's: the camera's own automatics stay off.
    if (arv_camera_is_exposure_auto_available(cam, &error) && ok(error)) {
        arv_camera_set_exposure_time_auto(cam, ARV_AUTO_OFF, &error);
    }
    ok(error);
    if (arv_camera_is_gain_auto_available(cam, &error) && ok(error)) {
        arv_camera_set_gain_auto(cam, ARV_AUTO_OFF, &error);
    }
    ok(error);
    // Increments below 1, including the 0 a failed read gives, become 1.
    d->widthStep = std::max(1, arv_camera_get_width_increment(cam, &error));
    d->heightStep = std::max(1, arv_camera_get_height_increment(cam, &error));
    d->offsetXStep = std::max(1, arv_camera_get_x_offset_increment(cam, &error));
    d->offsetYStep = std::max(1, arv_camera_get_y_offset_increment(cam, &error));
    ok(error);  // a camera without increments takes any step
    const double rate = arv_camera_get_frame_rate(cam, &error);
    // Rates at or below 0.1 fps are ignored and the default of 10 is kept.
    if (ok(error) && rate > 0.1) {
        d->frameRate = rate;
    }
    d->balanceRatio = arv_camera_is_feature_available(cam, "BalanceRatio", &error) && ok(error) &&
                      arv_camera_is_feature_available(cam, "BalanceRatioSelector", &error) &&
                      ok(error);
    ok(error);
    d->gamma = arv_camera_is_feature_available(cam, "Gamma", &error) && ok(error);
    ok(error);
    d->triggerLine = triggerLineOf(cam);
    // Passes d.get() raw; release() disconnects it before the Device can be destroyed.
    d->lostHandler = g_signal_connect(arv_camera_get_device(cam), "control-lost",
                                      G_CALLBACK(onControlLost), d.get());
    return d;
}

}  // namespace

AravisCamera::AravisCamera(std::string deviceId)
    : deviceId_(std::move(deviceId)), worker_([this] { workerLoop(); }) {}

// quit_ is set under mutex_ so the worker's wait predicate sees it, and the worker is joined
// before anything it may still hold is released.
AravisCamera::~AravisCamera() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // Taking shotMutex_ waits out any shot or feature call still using the device before it is
    // released.
    std::lock_guard shot(shotMutex_);
    for (auto& d : graveyard_) {
        d->release();
    }
    if (device_) {
        releaseFrame(*device_);
        device_->release();
    }
}

void AravisCamera::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Wakes for quit, for devices to release, or while an open is wanted and none exists; the
        // 200 ms timeout re-checks the deadline.
        wake_.wait_for(lock, 200ms, [&] {
            return quit_ || !graveyard_.empty() || (!device_ && SteadyClock::now() < wantedUntil_);
        });
        if (quit_) {
            return;
        }
        if (!graveyard_.empty()) {
            // Released outside the lock, because release() can block for seconds on a camera that
            // stopped answering.
            auto dead = std::move(graveyard_);
            graveyard_.clear();
            lock.unlock();
            for (auto& d : dead) {
                d->release();
            }
            dead.clear();
            lock.lock();
            continue;
        }
        if (device_ || SteadyClock::now() >= wantedUntil_) {
            continue;
        }
        lock.unlock();
        auto opened = openDevice(deviceId_);
        lock.lock();
        // A device opened while the destructor was asking to quit goes to the graveyard, and the
        // destructor releases it after the join.
        if (opened && quit_) {
            graveyard_.push_back(std::move(opened));
        } else if (opened) {
            features_.store(featuresOf(*opened));
            device_ = std::move(opened);
        }
        // Counted on success or failure; checkPower waits for this count to change, so it learns
        // that one attempt has finished.
        ++attempts_;
        attempted_.notify_all();
        if (!device_) {
            // A missing camera is looked for again a little later, not in a tight loop.
            wake_.wait_for(lock, 300ms, [&] { return quit_; });
        }
    }
}

std::shared_ptr<AravisCamera::Device> AravisCamera::currentDevice() {
    std::lock_guard lock(mutex_);
    return device_;
}

void AravisCamera::retire(std::shared_ptr<Device>&& d) {
    {
        std::lock_guard lock(mutex_);
        // Only clears device_ when it still points at this device, so a newer device opened by the
        // worker is not dropped.
        if (device_ == d) {
            device_.reset();
        }
        graveyard_.push_back(std::move(d));
    }
    wake_.notify_all();
}

// Marks the device lost so release() skips stopping it, hands it to the worker, and leaves status
// -12 in the record for the caller.
std::int32_t AravisCamera::failLost(std::shared_ptr<Device>&& d, CameraRecord* record) {
    d->lost.store(true);
    retire(std::move(d));
    LUMO_RECORD_STATUS(record).store(-12);
    return -3;
}

// ---- power and settings ---------------------------------------------------------------------

std::int32_t AravisCamera::powerOff(CameraRecord* record) {
    if (!record) {
        return 0;
    }
    // Waits for any running shot, then stops streaming; the device itself stays open.
    std::lock_guard shot(shotMutex_);
    if (auto d = currentDevice(); d && !d->lost) {
        stopStream(*d);
    }
    return 1;
}

std::int32_t AravisCamera::checkPower(CameraRecord* record) {
    if (!record) {
        return -1;
    }
    // A lost device is retired first, so the worker is free to open a fresh one.
    if (auto d = currentDevice()) {
        if (!d->lost) {
            LUMO_RECORD_STATUS(record).store(0);
            return 1;
        }
        retire(std::move(d));
    }
    std::unique_lock lock(mutex_);
    const auto start = SteadyClock::now();
    // The worker keeps retrying for kWantedFor, longer than this call waits, so a later check can
    // find a camera that came up late.
    wantedUntil_ = start + kWantedFor;
    const std::uint64_t seen = attempts_;
    wake_.notify_all();
    // Ends when a live device is there, when one open attempt finished, on abort, or after
    // kOpenWait, polling every 5 ms.
    while (!(device_ && !device_->lost) && attempts_ == seen && !abortRequested(record) &&
           SteadyClock::now() - start < kOpenWait) {
        attempted_.wait_for(lock, 5ms);
    }
    if (device_ && !device_->lost) {
        LUMO_RECORD_STATUS(record).store(0);
        settingsPending_.store(true);  // a camera that came back has forgotten them
        return 1;
    }
    return -10;
}

std::int32_t AravisCamera::setExposure(CameraRecord* record) {
    if (!record) {
        return 0;
    }
    // Exposures outside 1..kMaxExposure are refused and leave the stored value as it was.
    const std::uint32_t e = LUMO_RECORD_WORD(record, Exposure).load();
    if (e < 1 || e > kMaxExposure) {
        return 0;
    }
    exposure_.store(e);
    settingsPending_.store(true);
    auto d = currentDevice();
    if (!d || d->lost) {
        return 0;
    }
    // A frame being taken applies it before its next wait.
    if (std::unique_lock shot(shotMutex_, std::try_to_lock); shot.owns_lock()) {
        applySettings(*d);
    }
    return d->lost ? 0 : 1;
}

std::int32_t AravisCamera::setGain(CameraRecord* record) {
    if (!record) {
        return 0;
    }
    // Gain words 0, 1 and 2 select x1, x2 and x4; anything larger is refused.
    const std::uint32_t g = loadRecordWord(record, offsetof(CameraRecord, Gain));
    if (g > 2) {
        return 0;
    }
    gain_.store(g);
    settingsPending_.store(true);
    auto d = currentDevice();
    if (!d || d->lost) {
        return 0;
    }
    if (std::unique_lock shot(shotMutex_, std::try_to_lock); shot.owns_lock()) {
        applySettings(*d);
    }
    return d->lost ? 0 : 1;
}

// Called at the start of a shot or measurement to copy record values in; the pending flag is
// raised only for values that changed, so repeated shots do not rewrite the camera.
void AravisCamera::takeSettings(CameraRecord* record) {
    const std::uint32_t e = LUMO_RECORD_WORD(record, Exposure).load();
    if (e >= 1 && e <= kMaxExposure && exposure_.exchange(e) != e) {
        settingsPending_.store(true);
    }
    const std::uint32_t g = loadRecordWord(record, offsetof(CameraRecord, Gain));
    if (g <= 2 && gain_.exchange(g) != g) {
        settingsPending_.store(true);
    }
    const double gamma = loadGamma(record);
    if (gamma_.exchange(gamma) != gamma) {
        settingsPending_.store(true);
    }
}

// Consumes the pending flag; with nothing pending it only reports whether the device is still
// usable.
bool AravisCamera::applySettings(Device& d) {
    if (!settingsPending_.exchange(false) || d.lost) {
        return !d.lost;
    }
    GError* error = nullptr;
    const std::uint32_t units = exposure_.load();
    if (units != 0) {
        double lo = 0, hi = 0;
        arv_camera_get_exposure_time_bounds(d.camera, &lo, &hi, &error);
        // Units to microseconds, clamped to the camera's bounds only when they read back with hi
        // above lo; 8010 units gives 500000 µs.
        const double us = units * 1e6 / kUnitsPerSecond;
        arv_camera_set_exposure_time(d.camera, ok(error) && hi > lo ? std::clamp(us, lo, hi) : us,
                                     &error);
        if (!ok(error)) {
            return false;
        }
    }
    if (d.gamma) {
        // The record's tone is the camera's gamma: 1 leaves the sensor's values linear.
        double lo = 0, hi = 0;
        arv_camera_get_float_bounds(d.camera, "Gamma", &lo, &hi, &error);
        const double gamma = gamma_.load();
        arv_camera_set_float(d.camera, "Gamma",
                             ok(error) && hi > lo ? std::clamp(gamma, lo, hi) : gamma, &error);
        if (!ok(error)) {
            return false;
        }
    }
    // Gain steps x1, x2, x4 in decibels, as far as the camera reaches.
    double lo = 0, hi = 0;
    arv_camera_get_gain_bounds(d.camera, &lo, &hi, &error);
    if (ok(error) && hi >= lo) {
        // x1, x2 and x4 become 0, about 6.02 and about 12.04 dB, clamped to the camera's gain
        // range.
        const double db = 20.0 * std::log10(static_cast<double>(1u << gain_.load()));
        arv_camera_set_gain(d.camera, std::clamp(db, lo, hi), &error);
        return ok(error);
    }
    return true;
}

// Reads or writes any GenICam node by name, dispatching on the node's type; integer and
// enumeration writes round the double to the nearest whole number.
bool AravisCamera::feature(const char* name, double& value, bool write) {
    std::lock_guard shot(shotMutex_);
    auto d = currentDevice();
    if (!d || d->lost || !name) {
        return false;
    }
    ArvDevice* device = arv_camera_get_device(d->camera);
    ArvGcNode* node = arv_device_get_feature(device, name);
    GError* error = nullptr;
    if (ARV_IS_GC_FLOAT(node)) {
        if (write) {
            arv_gc_float_set_value(ARV_GC_FLOAT(node), value, &error);
        } else {
            value = arv_gc_float_get_value(ARV_GC_FLOAT(node), &error);
        }
    } else if (ARV_IS_GC_INTEGER(node)) {
        if (write) {
            arv_gc_integer_set_value(ARV_GC_INTEGER(node), std::llround(value), &error);
        } else {
            value = static_cast<double>(arv_gc_integer_get_value(ARV_GC_INTEGER(node), &error));
        }
    } else if (ARV_IS_GC_ENUMERATION(node)) {
        if (write) {
            arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(node), std::llround(value), &error);
        } else {
            value = static_cast<double>(
                arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(node), &error));
        }
    } else if (ARV_IS_GC_COMMAND(node) && write) {
        arv_gc_command_execute(ARV_GC_COMMAND(node), &error);
    } else {
        return false;
    }
    const bool good = ok(error);
    // Keeps grabFrame's timing in step with a rate written here, never below 0.1 fps.
    if (good && write && std::strcmp(name, "AcquisitionFrameRate") == 0) {
        d->frameRate = std::max(value, 0.1);
    }
    return good;
}

// Polls the trigger input between shots; it always reports 1 and signals a firing only through
// TriggerFlag.
std::int32_t AravisCamera::checkStatus(CameraRecord* record) {
    if (!record) {
        return 0;
    }
    auto d = currentDevice();
    if (!d || d->lost || d->triggerLine.empty()) {
        return 1;
    }
    // A shot or a live frame under way keeps the camera; live view between frames runs it
    // free. The input is watched while the camera is otherwise idle.
    std::unique_lock shot(shotMutex_, std::try_to_lock);
    // A busy shot lock, or a free-running live stream, means the input is not watched on this
    // call.
    if (!shot.owns_lock() || (d->acquiring && !d->armed)) {
        return 1;
    }
    if (!d->armed && !armTrigger(*d)) {
        return 1;
    }
    bool fired = false;
    // Drains every queued buffer and gives each back; any successful frame counts as one firing of
    // the trigger.
    while (ArvBuffer* b = arv_stream_try_pop_buffer(d->stream)) {
        fired = fired || arv_buffer_get_status(b) == ARV_BUFFER_STATUS_SUCCESS;
        arv_stream_push_buffer(d->stream, b);
    }
    if (fired) {
        LUMO_RECORD_WORD(record, TriggerFlag).store(1);
    }
    return 1;
}

std::int32_t AravisCamera::resetTable(CameraRecord* record) {
    if (!record) {
        return 0;
    }
    {
        // Software tables go back to unity gain and zero black, and the camera's own ratios to 1
        // when it has them.
        std::lock_guard lock(balanceMutex_);
        white_ = {1.0, 1.0, 1.0};
        black_ = {0.0, 0.0, 0.0};
    }
    std::lock_guard shot(shotMutex_);
    auto d = currentDevice();
    if (d && !d->lost && d->balanceRatio) {
        writeBalanceRatios(d->camera, {1.0, 1.0, 1.0});
    }
    return 1;
}

std::int32_t AravisCamera::whiteGains(CameraRecord* record, double* rgb) {
    if (!record || !rgb) {
        return -1;
    }
    std::lock_guard shot(shotMutex_);
    auto d = currentDevice();
    if (d && !d->lost && d->balanceRatio) {
        std::array<double, 3> ratios{};
        const bool read = readBalanceRatios(d->camera, ratios);
        std::copy(ratios.begin(), ratios.end(), rgb);
        // Camera ratios are copied out in red, green, blue order even when a read failed, in which
        // case the call returns -3.
        return read ? 1 : -3;
    }
    std::lock_guard lock(balanceMutex_);
    for (int c = 0; c < 3; ++c) {
        // The software table is kept blue, green, red, so it is reversed into red, green, blue
        // here.
        rgb[c] = white_[static_cast<std::size_t>(2 - c)];
    }
    return 1;
}

std::int32_t AravisCamera::setWhiteGains(CameraRecord* record, const double* rgb) {
    if (!record || !rgb) {
        return -1;
    }
    // Invalid gains are refused with -2 before either the camera or the table is touched.
    if (!whiteGainsValid(rgb)) {
        return -2;
    }
    std::lock_guard shot(shotMutex_);
    auto d = currentDevice();
    if (d && !d->lost && d->balanceRatio) {
        return writeBalanceRatios(d->camera, {rgb[0], rgb[1], rgb[2]}) ? 1 : -3;
    }
    std::lock_guard lock(balanceMutex_);
    for (int c = 0; c < 3; ++c) {
        white_[static_cast<std::size_t>(2 - c)] = rgb[c];
    }
    return 1;
}

// ---- geometry -------------------------------------------------------------------------------

std::int32_t AravisCamera::getMallocSize(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    if (!image || !record) {
        return -1;
    }
    sim::FrameLayout f;
    const bool good =
        sim::computeLayout(loadRecordWord(record, offsetof(CameraRecord, OperationMode)),
                           LUMO_RECORD_WORD(record, ModeWord).load(), rect, f);
    const int w = good ? f.width : 0;
    const int h = good ? f.height : 0;
    image->width = w;
    image->height = h;
    image->bytesPerLine = sim::bytesPerLineFor(w);
    if (image->header) {
        SenslinkBitmapHeader hd{};
        hd.size = sizeof hd;
        hd.width = w;
        hd.height = h;
        hd.planes = 1;
        hd.bitCount = 24;
        hd.sizeImage =
            static_cast<std::uint32_t>(image->bytesPerLine) * static_cast<std::uint32_t>(h);
        *image->header = hd;
    }
    return good ? 1 : -1;
}

// ---- streaming ------------------------------------------------------------------------------

void AravisCamera::stopStream(Device& d) {
    releaseFrame(d);
    GError* error = nullptr;
    if (d.acquiring && !d.lost) {
        arv_camera_stop_acquisition(d.camera, &error);
        ok(error);
    }
    d.acquiring = false;
    if (d.armed && !d.lost) {
        arv_camera_clear_triggers(d.camera, &error);
        ok(error);
    }
    d.armed = false;
}

bool AravisCamera::armTrigger(Device& d) {
    // Stops whatever was running; armed is set before the stream opens so a failed open's
    // stopStream clears the trigger again.
    stopStream(d);
    GError* error = nullptr;
    arv_camera_set_trigger(d.camera, d.triggerLine.c_str(), &error);
    if (!ok(error)) {
        return false;
    }
    d.armed = true;  // from here stopStream takes the trigger off again
    if (!openStream(d, kTriggerBuffers)) {
        stopStream(d);
        return false;
    }
    // Marked as not live, so the next live request restarts the stream rather than reusing the
    // triggered one.
    d.liveStream = false;
    return true;
}

bool AravisCamera::startStream(Device& d, bool live) {
    const Roi& roi = sampler_.roi();
    // Live view keeps its stream between frames while the region is unchanged; any other request
    // restarts it.
    if (d.acquiring && d.liveStream && live && d.streaming == roi) {
        return true;  // live goes on where it was
    }
    stopStream(d);
    GError* error = nullptr;
    // Binning is written when the camera can bin or the region asks for it, so a camera without
    // binning is not sent a command for binning 1.
    if (d.maxBinning > 1 || roi.binning > 1) {
        arv_camera_set_binning(d.camera, roi.binning, roi.binning, &error);
        if (!ok(error)) {
            return false;
        }
    }
    arv_camera_set_region(d.camera, roi.x, roi.y, roi.width, roi.height, &error);
    if (!ok(error) || !openStream(d, live ? kLiveBuffers : kStillBuffers)) {
        return false;
    }
    d.streaming = roi;
    d.liveStream = live;
    return true;
}

// Any earlier stream is dropped, then a stream is created with buffers of the current payload size
// and acquisition starts; the payload must be read after the region is set.
bool AravisCamera::openStream(Device& d, int buffers) {
    if (d.stream) {
        g_object_unref(d.stream);
        d.stream = nullptr;
    }
    GError* error = nullptr;
    const guint payload = arv_camera_get_payload(d.camera, &error);
    if (!ok(error) || payload == 0) {
        return false;
    }
    d.stream = arv_camera_create_stream(d.camera, nullptr, nullptr, &error);
    if (!ok(error) || !d.stream) {
        return false;
    }
    // The buffers are made here, once per region: frames reuse them.
    for (int i = 0; i < buffers; ++i) {
        arv_stream_push_buffer(d.stream, arv_buffer_new_allocate(payload));
    }
    arv_camera_start_acquisition(d.camera, &error);
    if (!ok(error)) {
        return false;
    }
    d.acquiring = true;
    return true;
}

// Gives the held frame back to the stream so its buffer can be filled again; safe to repeat, since
// frame is then null.
void AravisCamera::releaseFrame(Device& d) {
    if (d.frame && d.stream) {
        arv_stream_push_buffer(d.stream, d.frame);
    }
    d.frame = nullptr;
}

AravisCamera::Grab AravisCamera::grabFrame(Device& d, CameraRecord* record, bool newest,
                                           const std::function<void(double)>& tick) {
    // A frame still held from the last call goes back before waiting, because the pool has only
    // two to four buffers.
    releaseFrame(d);
    const Roi& roi = d.streaming;
    // Size is checked against the streaming region, so a frame from an earlier region or a failed
    // transfer is given back and not used.
    const auto usable = [&](ArvBuffer* b) {
        return arv_buffer_get_status(b) == ARV_BUFFER_STATUS_SUCCESS &&
               arv_buffer_get_image_width(b) == roi.width &&
               arv_buffer_get_image_height(b) == roi.height;
    };
    if (newest) {
        // Frames already waiting: the newest wins, the others go straight back.
        while (ArvBuffer* b = arv_stream_try_pop_buffer(d.stream)) {
            if (!usable(b)) {
                arv_stream_push_buffer(d.stream, b);
                continue;
            }
            if (d.frame) {
                arv_stream_push_buffer(d.stream, d.frame);
            }
            d.frame = b;
        }
        if (d.frame) {
            return Grab::Frame;
        }
    }
    // With exposure 0.05 s at 10 fps, period is 0.1 s, expected 0.15 s and limit 3 + 0.1 + 0.3 =
    // 3.4 s.
    const double exposure = exposure_.load() / kUnitsPerSecond;
    const double period = std::max(1.0 / d.frameRate, exposure);
    const auto expected = std::chrono::duration<double>(exposure + 1.0 / d.frameRate);
    // A frame may be late by as much as the control channel's heartbeat timeout (3 s) on a
    // busy host or link before the camera is taken as lost; one second was often too short
    // for a Fine frame on a loaded machine.
    const auto limit =
        std::chrono::duration<double>(kLateFrameAllowance + 2.0 * exposure + 3.0 * period);
    const auto start = SteadyClock::now();
    for (;;) {
        if (abortRequested(record)) {
            return Grab::Aborted;
        }
        if (d.lost) {
            return Grab::Lost;
        }
        const auto waited = SteadyClock::now() - start;
        if (waited > limit) {
            return Grab::Lost;
        }
        if (tick) {
            // Progress is time waited over the expected time, capped at 1.
            tick(std::min(1.0, std::chrono::duration<double>(waited) / expected));
        }
        // Each pop waits only briefly, so abort, loss and the time limit are checked between
        // waits.
        if (ArvBuffer* b = arv_stream_timeout_pop_buffer(d.stream, 5000)) {
            if (usable(b)) {
                d.frame = b;
                return Grab::Frame;
            }
            arv_stream_push_buffer(d.stream, b);
        }
    }
}

Tone AravisCamera::toneFor(std::uint32_t modeWord, bool balanced, int contrast) const {
    Tone t = Tone::neutral();
    t.mono = (modeWord & kMonochrome) != 0;
    t.negative = (modeWord & kNegative) != 0;
    if (!balanced && contrast == 0) {
        return t;
    }
    std::array<double, 3> white{1.0, 1.0, 1.0};
    std::array<double, 3> black{0.0, 0.0, 0.0};
    if (balanced) {
        std::lock_guard lock(balanceMutex_);
        white = white_;
        black = black_;
    }
    // Contrast bends the tone towards an S curve, as the simulated camera does.
    const double bend = std::clamp(contrast, 0, kMaxEnhanceLevel) / 15.0 * 0.8;
    for (std::size_t c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            double out = std::clamp((v - black[c]) * white[c] / 255.0, 0.0, 1.0);
            out += bend * (out * out * (3.0 - 2.0 * out) - out);
            t.lut[c][static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(out * 255.0), 0L, 255L));
        }
    }
    return t;
}

// Converts the held frame to BGR and hands it to the sampler to write the tone-mapped output rows;
// false when the buffer is short, on abort, or with no frame data.
bool AravisCamera::renderFrame(Device& d, const Tone& tone, std::uint8_t* out, int bytesPerLine,
                               CameraRecord* record, const std::function<void(double)>& progress) {
    const Roi& roi = d.streaming;
    std::size_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(arv_buffer_get_image_data(d.frame, &size));
    const std::size_t stride = static_cast<std::size_t>(roi.width) * bytesPerPixel(d.format);
    // The buffer must hold a full region at the format's bytes per pixel before any conversion.
    if (!data || size < stride * static_cast<std::size_t>(roi.height)) {
        return false;
    }
    const std::size_t need = 3 * static_cast<std::size_t>(roi.width) * roi.height;
    if (bgr_.size() < need) {
        bgr_.resize(need);  // grows with the region only, never per frame
    }
    {
        // The handover object lives only for the conversion call.
        [[maybe_unused]] const LibraryHandover fromStreamThread;
        convertToBgr(d.format, data, roi.width, roi.height, stride, bgr_.data());
    }
    const int height = sampler_.layout().height;
    // With progress, rows go in bands of about a fiftieth of the height, giving about 50 progress
    // updates and abort checks; without it, one band covers all rows.
    const int band = progress ? std::max(1, height / 50) : height;
    for (int y = 0; y < height; y += band) {
        if (abortRequested(record)) {
            return false;
        }
        sampler_.render(bgr_.data(), tone, out, bytesPerLine, y, std::min(height, y + band));
        if (progress) {
            progress(static_cast<double>(std::min(height, y + band)) / height);
        }
    }
    return true;
}

// ---- shots ----------------------------------------------------------------------------------

std::int32_t AravisCamera::onShutter(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    if (!image || !record) {
        return -1;
    }
    std::lock_guard shot(shotMutex_);
    RecordBusyScope busy(record);
    auto d = currentDevice();
    if (!d || d->lost) {
        return -3;
    }
    const std::uint32_t mode = loadRecordWord(record, offsetof(CameraRecord, OperationMode));
    const std::uint32_t modeWord = LUMO_RECORD_WORD(record, ModeWord).load();
    sim::FrameLayout f;
    if (!sim::computeLayout(mode, modeWord, rect, f) || !sim::clipToDescribed(f, *image)) {
        return -1;
    }
    // Live view, or quick mode with capture mode 0 or 1, keeps the stream running; everything else
    // is a still that stops it afterwards.
    const bool live =
        mode == kOperationLive || (mode == kOperationQuick && image->captureMode <= 1);
    takeSettings(record);
    // Binning is used only for live frames; stills always read at full resolution.
    const int binning =
        live ? FrameSampler::usefulBinning(f, d->sensorWidth, d->sensorHeight, d->maxBinning) : 1;
    if (!sampler_.plan(f, d->sensorWidth, d->sensorHeight, binning, limitsOf(*d, binning))) {
        return -1;
    }
    if (!applySettings(*d) || !startStream(*d, live)) {
        return failLost(std::move(d), record);
    }
    const bool fine = mode == kOperationFine;
    if (!live) {
        // A still resets all three progress bytes; kProgress0 then counts exposure for quick shots
        // (0..100), kProgress1 for fine shots (0..99), and kProgress2 counts assembly from 1 to
        // 100.
        storeRecordByte(record, kProgress0, 0);
        storeRecordByte(record, kProgress1, 0);
        storeRecordByte(record, kProgress2, 0);
    }
    const auto exposing = [&](double t) {
        storeRecordByte(record, fine ? kProgress1 : kProgress0,
                        static_cast<int>((fine ? 99 : 100) * t));
    };
    const Grab got =
        grabFrame(*d, record, live, live ? nullptr : std::function<void(double)>(exposing));
    if (got == Grab::Aborted) {
        // An aborted still stops its stream, while live view keeps running for the next frame.
        if (!live) {
            stopStream(*d);
        }
        return 0;
    }
    if (got == Grab::Lost) {
        return failLost(std::move(d), record);
    }
    if (!live) {
        exposing(1.0);
        storeRecordByte(record, kProgress2, 1);
    }
    const auto assembling = [&](double t) {
        storeRecordByte(record, kProgress2, 1 + static_cast<int>(99 * t));
    };
    // Enhancement applies to shots, and to live frames when asked for (capture mode 1).
    const bool enhance = image->captureMode == 1 || !live;
    const int contrast = enhance ? enhanceLevel(record, offsetof(CameraRecord, ContrastOn),
                                                offsetof(CameraRecord, ContrastLevel))
                                 : 0;
    const bool rendered =
        renderFrame(*d, toneFor(modeWord, true, contrast), image->pixels, image->bytesPerLine,
                    record, live ? nullptr : std::function<void(double)>(assembling));
    // Auto exposure looks only at rendered live frames with either request bit set.
    if (rendered && live && (modeWord & (kContinuousAE | kOneShotAE))) {
        adjustExposure(record, image->pixels, f.width, f.height, image->bytesPerLine, modeWord);
    }
    // Auto level runs before edge enhancement, and each runs only when its switch is on with a
    // level above 0.
    if (rendered && enhance) {
        if (const int level = enhanceLevel(record, offsetof(CameraRecord, AutoLevelOn),
                                           offsetof(CameraRecord, AutoLevelLevel))) {
            sim::applyAutoLevel(image->pixels, f.width, f.height, image->bytesPerLine, level);
        }
        if (const int level = enhanceLevel(record, offsetof(CameraRecord, EdgeOn),
                                           offsetof(CameraRecord, EdgeLevel))) {
            sim::applyEdgeEnhance(image->pixels, f.width, f.height, image->bytesPerLine, level);
        }
    }
    if (live) {
        releaseFrame(*d);
    } else {
        stopStream(*d);  // a still leaves the camera idle
    }
    if (!rendered) {
        return abortRequested(record) ? 0 : -1;
    }
    return 1;
}

void AravisCamera::adjustExposure(CameraRecord* record, const std::uint8_t* frame, int width,
                                  int height, int bytesPerLine, std::uint32_t modeWord) {
    // The live frame is half the quick geometry of the AE rectangle.
    RectL ae;
    // Copied byte-wise from its offset in the record.
    std::memcpy(&ae, reinterpret_cast<const std::byte*>(record) + offsetof(CameraRecord, AERect),
                sizeof ae);
    // Right and bottom are taken as inclusive: left 10 and right 19 give columns 5 up to but not
    // including 10.
    int x0 = std::clamp(ae.left / 2, 0, width), x1 = std::clamp((ae.right + 1) / 2, 0, width);
    int y0 = std::clamp(ae.top / 2, 0, height), y1 = std::clamp((ae.bottom + 1) / 2, 0, height);
    // An empty or fully clipped rectangle measures the whole frame instead.
    if (x0 >= x1 || y0 >= y1) {
        x0 = y0 = 0;
        x1 = width;
        y1 = height;
    }
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
        // Output rows are stored bottom-up, so row y is read from height - 1 - y; bytes are blue,
        // green, red.
        const std::uint8_t* p = frame + static_cast<std::size_t>(height - 1 - y) * bytesPerLine;
        for (int x = x0; x < x1; ++x) {
            sum += 0.114 * p[3 * x] + 0.587 * p[3 * x + 1] + 0.299 * p[3 * x + 2];
        }
    }
    const double level = sum / (255.0 * (x1 - x0) * (y1 - y0));
    // Target brightness is the compensation word over 130, kept to 0.03..0.95, so 65 gives 0.5.
    const double target = std::clamp(
        loadRecordWord(record, offsetof(CameraRecord, AECompensation)) / 130.0, 0.03, 0.95);
    const double tolerance =
        std::clamp<std::uint32_t>(loadRecordWord(record, offsetof(CameraRecord, AELevel)), 2, 100) /
        100.0;
    const double ratio = target / std::max(level, 1e-3);
    // Settled when the log of the ratio is inside log(1 + tolerance): at tolerance 0.1 a ratio of
    // 1.05 gives 0.049 against 0.095 and counts as settled.
    const bool settled = std::fabs(std::log(ratio)) < std::log1p(tolerance);
    if (!settled) {
        // A damped step per frame: the camera's answer to the last one is not seen yet.
        const double units =
            std::clamp(std::round(LUMO_RECORD_WORD(record, Exposure).load() * std::pow(ratio, 0.6)),
                       1.0, static_cast<double>(kMaxExposure));
        LUMO_RECORD_WORD(record, Exposure).store(static_cast<std::uint32_t>(units));
        exposure_.store(static_cast<std::uint32_t>(units));
        settingsPending_.store(true);
    }
    // One-shot auto exposure turns both request bits off once it has settled; continuous keeps
    // running.
    if ((modeWord & kOneShotAE) && settled) {
        LUMO_RECORD_WORD(record, ModeWord).fetch_and(~(kOneShotAE | kContinuousAE));
    }
}

// ---- balances -------------------------------------------------------------------------------

std::int32_t AravisCamera::measure(CameraRecord* record, RectL rect, std::array<double, 3>& mean) {
    auto d = currentDevice();
    if (!d || d->lost) {
        return -3;
    }
    const std::uint32_t modeWord = LUMO_RECORD_WORD(record, ModeWord).load();
    takeSettings(record);
    sim::FrameLayout f;
    if (!sim::computeLayout(kOperationQuick, modeWord, sim::asReadout(rect, modeWord), f)) {
        return -1;
    }
    if (!sampler_.plan(f, d->sensorWidth, d->sensorHeight, 1, limitsOf(*d, 1))) {
        return -1;
    }
    if (!applySettings(*d) || !startStream(*d, false)) {
        return failLost(std::move(d), record);
    }
    storeRecordByte(record, kProgress0, 0);
    const auto tick = [&](double t) {
        storeRecordByte(record, kProgress0, static_cast<int>(100 * t));
    };
    // An aborted grab is not Lost, so it falls through with rendered false and the call returns 0.
    const Grab got = grabFrame(*d, record, false, tick);
    if (got == Grab::Lost) {
        return failLost(std::move(d), record);
    }
    const int bpl = sim::bytesPerLineFor(f.width);
    scratch_.resize(static_cast<std::size_t>(bpl) * f.height);
    const bool rendered = got == Grab::Frame && renderFrame(*d, toneFor(0, false, 0),
                                                            scratch_.data(), bpl, record, nullptr);
    // The still stream is stopped whether or not the render worked, leaving the camera idle.
    stopStream(*d);
    if (!rendered) {
        return abortRequested(record) ? 0 : -1;
    }
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < f.height; ++y) {
        const std::uint8_t* p = scratch_.data() + static_cast<std::size_t>(y) * bpl;
        for (int x = 0; x < f.width; ++x, p += 3) {
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
        }
    }
    const double n = static_cast<double>(f.width) * f.height;
    for (int c = 0; c < 3; ++c) {
        mean[static_cast<std::size_t>(c)] = sum[c] / n;
    }
    storeRecordByte(record, kProgress0, 100);
    return 1;
}

std::int32_t AravisCamera::whiteBalance(RectL rect, CameraRecord* record) {
    if (!record) {
        return -1;
    }
    std::lock_guard shot(shotMutex_);
    RecordBusyScope busy(record);
    std::array<double, 3> m{};
    // Any result from measure other than 1 is passed back unchanged.
    if (const std::int32_t r = measure(record, rect, m); r != 1) {
        return r;
    }
    std::array<double, 3> black;
    {
        std::lock_guard lock(balanceMutex_);
        black = black_;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        m[c] -= black[c];
        // Each channel must be at least 0.005 * 255, about 1.3 levels, above black, or the balance
        // is refused with -6.
        if (m[c] < 0.005 * 255) {
            return -6;  // too dark to tell a colour
        }
    }
    std::array<double, 3> gains;
    for (std::size_t c = 0; c < 3; ++c) {
        // Gains bring each channel to green: means of 100, 150 and 200 give 1.5, 1 and 0.75 before
        // clamping.
        gains[c] = std::clamp(m[1] / m[c], kMinWhiteGain, kMaxWhiteGain);
    }
    auto d = currentDevice();
    if (d && !d->lost && d->balanceRatio) {
        // The camera balances its own colours: its ratios move by what was measured (the
        // gains are blue, green, red; the ratios red, green, blue).
        std::array<double, 3> ratios{};
        if (readBalanceRatios(d->camera, ratios)) {
            for (std::size_t c = 0; c < 3; ++c) {
                // Red's ratio takes gains[2] and blue's takes gains[0], reversing the blue, green,
                // red order.
                ratios[c] *= gains[2 - c];
            }
            if (writeBalanceRatios(d->camera, ratios)) {
                return 1;
            }
        }
    }
    // Reached without a camera ratio node, or when reading or writing the ratios failed; the
    // software table takes the gains.
    std::lock_guard lock(balanceMutex_);
    white_ = gains;
    return 1;
}

// The rectangle argument is ignored; an empty RectL is measured instead.
std::int32_t AravisCamera::blackBalance(RectL, CameraRecord* record) {
    if (!record) {
        return -1;
    }
    std::lock_guard shot(shotMutex_);
    RecordBusyScope busy(record);
    std::array<double, 3> m{};
    if (const std::int32_t r = measure(record, RectL{}, m); r != 1) {
        return r;
    }
    std::lock_guard lock(balanceMutex_);
    for (std::size_t c = 0; c < 3; ++c) {
        // Black levels are kept within 0..128 per channel.
        black_[c] = std::clamp(m[c], 0.0, 128.0);
    }
    return 1;
}

}  // namespace lumo::arv
