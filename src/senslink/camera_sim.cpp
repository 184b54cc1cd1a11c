/*
 * Simulates the camera behind the GB_ calls as one process-wide object: each call reads settings
 * from the shared CameraRecord, checks them against simulated state and, for a shot, renders a
 * scene, waits out scaled exposure and processing times, and writes pixels and progress back.
 * mutex_ guards power, gains, offsets, counters and settings; fileMutex_ the settings-file cache;
 * shotMutex_ keeps one shot or balance at a time, and only these touch the scene, light caches and
 * model. Most record calls first re-read SENSLINK_SIM's file when it changed, and its settings can
 * inject faults. Aborted waits make calls return 0.
 */
#include "senslink/camera_sim.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "senslink/blur.h"
#include "senslink/enhance.h"
#include "senslink/record_access.h"

namespace lumo::sim {
namespace {

using namespace std::chrono_literals;

// Exposure 16020 is one second, so kMaxExposure is 136 s.
constexpr double kUnitsPerSecond = 16020.0;
constexpr std::uint32_t kMaxExposure = 2178720;
constexpr std::uint32_t kContinuousAE = 0x10000;
constexpr std::uint32_t kOneShotAE = 0x400000;
constexpr std::uint32_t kMonochrome = 0x40;
constexpr std::uint32_t kNegative = 0x20;
constexpr int kFineExposures = 9;  // a fine frame is assembled from shifted exposures
constexpr double kLiveFramePeriod = 1.0 / 30.0;
constexpr double kReadout = 0.008;
constexpr double kQuickReadout = 0.06;
constexpr double kQuickAssembly = 0.15;
constexpr double kFineShift = 0.04;
constexpr double kFineAssembly = 0.6;
constexpr double kBalanceProcessing = 0.2;
constexpr double kFocusBlurPerMicrometre = 3.0;  // fine pixels of blur radius
constexpr std::size_t kMaxSettingsFile = 64 * 1024;

// Copies the double out with memcpy rather than through the packed member; a value not finite or
// not positive reads as 0.45.
double loadGamma(const CameraRecord* r) {
    double g;
    std::memcpy(&g, reinterpret_cast<const std::byte*>(r) + offsetof(CameraRecord, Gamma),
                sizeof g);
    return std::isfinite(g) && g > 0.0 ? g : 0.45;
}

}  // namespace

CameraSim& CameraSim::instance() {
    // Built on first use; a function-local static is initialised once even with concurrent
    // callers.
    static CameraSim sim;
    return sim;
}

// ---- settings -------------------------------------------------------------------------------

void CameraSim::configure(const Settings& s) {
    // Restarts the fault counters, the wander clock and the trigger period from now; the
    // generation bump makes the next shot's ensureScene check whether the scene must be rebuilt.
    std::lock_guard lock(mutex_);
    settings_ = s;
    powerFaultLeft_ = s.powerFaultTries;
    shutterFaultLeft_ = s.shutterFaultShots;
    focusBase_ = s.focusPosition;
    wanderStart_ = activeClock().now();
    lastTrigger_ = wanderStart_;
    ++generation_;
}

Settings CameraSim::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

// Takes mutex_ and fileMutex_ one after the other, never together, and releases mutex_ before
// configure takes it again. A cached size of -1 matches no file, so the next reload reads
// SENSLINK_SIM afresh.
void CameraSim::reset() {
    {
        std::lock_guard lock(mutex_);
        powered_ = false;
        whiteGain_ = {1.0, 1.0, 1.0};
        blackOffset_ = {0.0, 0.0, 0.0};
        frames_ = 0;
        powerChecks_ = 0;
        triggerPending_ = false;
    }
    {
        std::lock_guard lock(fileMutex_);
        filePath_.clear();
        fileSize_ = -1;
    }
    configure(Settings{});
}

void CameraSim::fireTrigger() {
    std::lock_guard lock(mutex_);
    triggerPending_ = true;
}

void CameraSim::setFocus(double micrometres) {
    std::lock_guard lock(mutex_);
    focusBase_ = micrometres;
    settings_.focusPosition = micrometres;
    // Fixing the focus stops the wander, so snapshot reports this value.
    settings_.focusWander = false;
}

double CameraSim::focusNow() const {
    return snapshot().focus;
}

Status CameraSim::status() const {
    std::lock_guard lock(mutex_);
    Status st;
    st.powered = powered_;
    st.framesDelivered = frames_;
    st.powerChecks = powerChecks_;
    for (int c = 0; c < 3; ++c) {
        st.whiteGain[c] = whiteGain_[c];
        st.blackOffset[c] = blackOffset_[c];
    }
    return st;
}

CameraSim::Snapshot CameraSim::snapshot() const {
    std::lock_guard lock(mutex_);
    Snapshot s{settings_, whiteGain_, blackOffset_, focusBase_, powered_, frames_};
    // With wander on, focus swings around zero and focusBase_ is not used: amplitude 2 and period
    // 4 s give focus 2 one second after configure.
    if (settings_.focusWander) {
        const double t = std::chrono::duration<double>(activeClock().now() - wanderStart_).count();
        s.focus = settings_.wanderAmplitude *
                  std::sin(2.0 * 3.14159265358979 * t / settings_.wanderPeriodSeconds);
    }
    return s;
}

void CameraSim::reloadSettingsFile() {
    const char* path = std::getenv("SENSLINK_SIM");
    if (!path || !*path) {
        return;
    }
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    std::string text;
    {
        std::lock_guard lock(fileMutex_);
        // Re-reads only when path, size or modification time changed since the last look.
        if (filePath_ == path && fileSize_ == st.st_size && fileTime_.tv_sec == st.st_mtim.tv_sec &&
            fileTime_.tv_nsec == st.st_mtim.tv_nsec) {
            return;
        }
        // Recorded before the size and open checks, so an oversized or unopenable file is not
        // tried again until it changes.
        filePath_ = path;
        fileSize_ = st.st_size;
        fileTime_ = st.st_mtim;
        if (st.st_size > static_cast<off_t>(kMaxSettingsFile)) {
            return;
        }
        std::FILE* fp = std::fopen(path, "rb");
        if (!fp) {
            return;
        }
        text.resize(kMaxSettingsFile);
        // Reads at most kMaxSettingsFile bytes and trims the string to what arrived.
        text.resize(std::fread(text.data(), 1, kMaxSettingsFile, fp));
        std::fclose(fp);
    }
    Settings s;
    parseSettings(text, s);  // a bad line keeps what was read before it
    // Going through configure, each change of the file also restarts the fault counters and the
    // wander clock.
    configure(s);
}

// ---- waiting --------------------------------------------------------------------------------

CameraSim::Duration CameraSim::scaled(double seconds, const Settings& s) const {
    // Example: 0.06 s of readout at slowdown 2 lasts 0.12 s; the factor is held to 0.01..100.
    return std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(seconds * std::clamp(s.slowdown, 0.01, 100.0)));
}

// Sleeps in steps of at most 5 ms and checks the abort request before each, so an abort ends the
// wait within a step and returns false even at the deadline. tick gets the elapsed fraction and a
// last 1.0; a zero duration ticks 1.0 at once.
bool CameraSim::waitFor(Duration d, CameraRecord* record, const std::function<void(double)>& tick) {
    Clock& clock = activeClock();
    const Duration start = clock.now();
    const Duration end = start + d;
    for (;;) {
        if (abortRequested(record)) {
            return false;
        }
        const Duration now = clock.now();
        if (now >= end) {
            if (tick) {
                tick(1.0);
            }
            return true;
        }
        if (tick) {
            tick(d.count() > 0 ? static_cast<double>((now - start).count()) / d.count() : 1.0);
        }
        clock.sleepFor(std::min<Duration>(end - now, 5ms));
    }
}

// ---- power and settings calls ---------------------------------------------------------------

std::int32_t CameraSim::powerOff(CameraRecord* record) {
    reloadSettingsFile();
    // Without a record the call answers 0 and changes nothing.
    if (!record) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    powered_ = false;
    return 1;
}

std::int32_t CameraSim::checkPower(CameraRecord* record) {
    reloadSettingsFile();
    if (!record) {
        return -1;
    }
    Duration warmup{};
    {
        std::lock_guard lock(mutex_);
        ++powerChecks_;
        // A positive powerFaultLeft_ counts the failing checks left and a negative one never runs
        // out: 2 fails the next two checks and lets the third power on.
        if (settings_.powerFault != PowerFault::None && powerFaultLeft_ != 0) {
            if (powerFaultLeft_ > 0) {
                --powerFaultLeft_;
            }
            powered_ = false;
            switch (settings_.powerFault) {
                case PowerFault::NotConnected:
                    return -10;
                case PowerFault::Status11:
                    // These faults report through StatusCode and answer 0, unlike NotConnected's
                    // -10.
                    LUMO_RECORD_STATUS(record).store(-11);
                    return 0;
                case PowerFault::Status12:
                    LUMO_RECORD_STATUS(record).store(-12);
                    return 0;
                case PowerFault::Status13:
                    LUMO_RECORD_STATUS(record).store(-13);
                    return 0;
                default:
                    return -1;
            }
        }
        // Warm-up applies only to a camera that is off, and the sleep runs after the lock is
        // dropped so other calls are not held up.
        if (!powered_) {
            warmup = scaled(settings_.warmupMs / 1000.0, settings_);
        }
    }
    if (warmup > Duration::zero()) {
        activeClock().sleepFor(warmup);
    }
    std::lock_guard lock(mutex_);
    powered_ = true;
    LUMO_RECORD_STATUS(record).store(0);
    return 1;
}

std::int32_t CameraSim::setExposure(CameraRecord* record) {
    reloadSettingsFile();
    if (!record) {
        return 0;
    }
    const std::uint32_t e = LUMO_RECORD_WORD(record, Exposure).load();
    std::lock_guard lock(mutex_);
    // Only validates; the exposure is read from the record again at shot time.
    return powered_ && e >= 1 && e <= kMaxExposure ? 1 : 0;
}

std::int32_t CameraSim::setGain(CameraRecord* record) {
    reloadSettingsFile();
    if (!record) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    return powered_ && loadRecordWord(record, offsetof(CameraRecord, Gain)) <= 2 ? 1 : 0;
}

std::int32_t CameraSim::checkStatus(CameraRecord* record) {
    reloadSettingsFile();
    if (!record) {
        return 0;
    }
    const Duration now = activeClock().now();
    std::lock_guard lock(mutex_);
    bool fired = triggerPending_;
    // Example: with triggerPeriodMs 500, a check 500 ms or more after the last trigger or
    // configure fires one; fireTrigger makes the next check fire regardless.
    if (settings_.triggerPeriodMs > 0 &&
        now - lastTrigger_ >= std::chrono::milliseconds(settings_.triggerPeriodMs)) {
        fired = true;
    }
    if (fired) {
        triggerPending_ = false;
        lastTrigger_ = now;
        LUMO_RECORD_WORD(record, TriggerFlag).store(1);
    }
    // Answers 1 whether or not a trigger fired; only TriggerFlag tells.
    return 1;
}

std::int32_t CameraSim::resetTable(CameraRecord* record) {
    reloadSettingsFile();
    if (!record) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    whiteGain_ = {1.0, 1.0, 1.0};
    blackOffset_ = {0.0, 0.0, 0.0};
    return 1;
}

std::int32_t CameraSim::whiteGains(CameraRecord* record, double* rgb) const {
    if (!record || !rgb) {
        return -1;
    }
    std::lock_guard lock(mutex_);
    for (int c = 0; c < 3; ++c) {
        // whiteGain_ is indexed like the model's channels, which adjustExposure weighs as blue,
        // green, red, so rgb[0] comes from index 2.
        rgb[c] = whiteGain_[2 - c];
    }
    return 1;
}

std::int32_t CameraSim::setWhiteGains(CameraRecord* record, const double* rgb) {
    if (!record || !rgb) {
        return -1;
    }
    if (!whiteGainsValid(rgb)) {
        return -2;
    }
    std::lock_guard lock(mutex_);
    for (int c = 0; c < 3; ++c) {
        whiteGain_[2 - c] = rgb[c];
    }
    return 1;
}

// ---- geometry -------------------------------------------------------------------------------

std::int32_t CameraSim::getMallocSize(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    reloadSettingsFile();
    if (!image || !record) {
        return -1;
    }
    FrameLayout f;
    const bool ok = computeLayout(loadRecordWord(record, offsetof(CameraRecord, OperationMode)),
                                  LUMO_RECORD_WORD(record, ModeWord).load(), rect, f);
    // A layout failure still writes a zero size into image before answering -1.
    int w = ok ? f.width : 0;
    int h = ok ? f.height : 0;
    switch (settings().frameSizeFault) {
        case FrameSizeFault::Short:
            // Example: Short turns 640 x 480 into 632 x 240.
            w = std::max(1, w - 8);
            h = std::max(1, h / 2);
            break;
        case FrameSizeFault::Zero:
            w = h = 0;
            break;
        default:
            break;
    }
    image->width = w;
    image->height = h;
    image->bytesPerLine = bytesPerLineFor(w);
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
    return ok ? 1 : -1;
}

// ---- imaging --------------------------------------------------------------------------------

ModelParams CameraSim::modelParams(CameraRecord* record, const Snapshot& s, std::uint32_t exposure,
                                   bool enhance) const {
    ModelParams p;
    p.raw = s.settings.raw;
    p.noise = s.settings.noise;
    p.exposureSeconds = exposure / kUnitsPerSecond;
    p.gain = static_cast<int>(
        std::min<std::uint32_t>(loadRecordWord(record, offsetof(CameraRecord, Gain)), 2));
    p.gamma = std::clamp(loadGamma(record), 0.05, 5.0);
    p.cooling = loadRecordWord(record, offsetof(CameraRecord, CoolingA)) == 1 &&
                loadRecordWord(record, offsetof(CameraRecord, CoolingB)) == 1;
    p.whiteGain = s.whiteGain;
    p.blackOffset = s.blackOffset;
    const std::uint32_t modeWord = LUMO_RECORD_WORD(record, ModeWord).load();
    p.mono = (modeWord & kMonochrome) != 0;
    p.negative = (modeWord & kNegative) != 0;
    // Contrast joins the model only for enhanced frames, at ContrastLevel[1] capped to 15.
    if (enhance && loadRecordWord(record, offsetof(CameraRecord, ContrastOn)) == 1) {
        p.contrastLevel = static_cast<int>(std::min<std::uint32_t>(
            loadRecordWord(record, offsetof(CameraRecord, ContrastLevel) + 4), 15));
    }
    // The same seed and frame count give the same noise, and each completed shot moves the count
    // on.
    p.noiseSeed = (static_cast<std::uint64_t>(s.settings.seed) << 32) ^
                  static_cast<std::uint64_t>(s.frame) * 0x2545F4914F6CDD1Dull;
    return p;
}

void CameraSim::ensureScene(const Settings& s) {
    // Runs under its callers' shotMutex_; a settings change shows as a new generation_, and the
    // scene is rebuilt only when its kind, seed or flat level differ.
    std::uint64_t gen;
    {
        std::lock_guard lock(mutex_);
        gen = generation_;
    }
    if (gen == sceneGeneration_) {
        return;
    }
    sceneGeneration_ = gen;
    // -1 for scenes other than Flat, so a flatLevel change rebuilds only a flat scene.
    const double level = s.scene == Scene::Flat ? s.flatLevel : -1.0;
    if (scene_ && s.scene == sceneKind_ && s.seed == sceneSeed_ && level == sceneLevel_) {
        return;
    }
    sceneKind_ = s.scene;
    sceneSeed_ = s.seed;
    sceneLevel_ = level;
    switch (s.scene) {
        case Scene::Flat:
            scene_ = makeFlat(s.flatLevel);
            break;
        case Scene::Gradient:
            scene_ = makeGradient();
            break;
        default:
            scene_ = makeSpecimen(s.seed);
            break;
    }
    liveLight_.release();
    quickLight_.release();
}

const RadianceBuffer& CameraSim::cachedLight(std::uint32_t operationMode) {
    // Every mode other than live shares the quick cache.
    RadianceBuffer& cache = operationMode == kOperationLive ? liveLight_ : quickLight_;
    // Rendered once over the whole mode frame at that mode's scale, and kept until ensureScene
    // releases it.
    if (cache.empty()) {
        ModeGeometry m;
        modeGeometry(operationMode, m);
        RegionJob job;
        job.scale = m.scale;
        job.right = m.width;
        job.bottom = m.height;
        job.threads = 2;
        renderRegion(*scene_, job, cache);
    }
    return cache;
}

void CameraSim::adjustExposure(CameraRecord* record, const Snapshot& s, std::uint32_t modeWord) {
    if (s.settings.scene == Scene::Coordinates) {
        return;
    }
    const bool oneShot = (modeWord & kOneShotAE) != 0;
    RectL ae;
    std::memcpy(&ae, reinterpret_cast<const std::byte*>(record) + offsetof(CameraRecord, AERect),
                sizeof ae);
    // The AE rectangle is in quick geometry; measure on the live picture at half its size.
    FrameLayout f;
    // Left and top round down, right and bottom round up, so a small rectangle keeps some size:
    // (10, 11, 101, 51) becomes (5, 5, 51, 26).
    const auto half = [](std::int32_t v) { return (std::clamp(v, 0, 1 << 20) + 1) / 2; };
    const RectL live{std::clamp(ae.left, 0, 1 << 20) / 2, std::clamp(ae.top, 0, 1 << 20) / 2,
                     half(ae.right), half(ae.bottom)};
    // A rectangle the live layout rejects is retried with a default RectL.
    if (!computeLayout(kOperationLive, modeWord, asReadout(live, modeWord), f)) {
        computeLayout(kOperationLive, modeWord, RectL{}, f);
    }
    const RadianceView light = cachedLight(kOperationLive).view();
    // Example: AECompensation 65 aims at a mean level of 0.5, and AELevel 10 stops once the level
    // is within a factor 1.1 of it.
    const double target = std::clamp(
        loadRecordWord(record, offsetof(CameraRecord, AECompensation)) / 130.0, 0.03, 0.95);
    const double tolerance =
        std::clamp<std::uint32_t>(loadRecordWord(record, offsetof(CameraRecord, AELevel)), 2, 100) /
        100.0;
    double units = LUMO_RECORD_WORD(record, Exposure).load();
    // One-shot AE measures up to eight times; continuous AE takes one step per shot.
    for (int step = 0; step < (oneShot ? 8 : 1); ++step) {
        model_.prepare(modelParams(record, s, static_cast<std::uint32_t>(units), false), f.mode);
        const auto m = model_.meanSignal(f, light, true);
        const double level = 0.114 * m[0] + 0.587 * m[1] + 0.299 * m[2];
        double ratio = target / std::max(level, 1e-4);
        if (std::fabs(std::log(ratio)) < std::log1p(tolerance)) {
            break;
        }
        if (!oneShot) {
            ratio = std::pow(ratio, 0.6);  // continuous AE settles over a few frames
        }
        // Example: level 0.125 at target 0.5 gives ratio 4; continuous AE multiplies units by
        // 4^0.6, about 2.3, one-shot by the full 4, with the factor held to 0.25..4 and units to
        // 1..kMaxExposure.
        units = std::clamp(std::round(units * std::clamp(ratio, 0.25, 4.0)), 1.0,
                           static_cast<double>(kMaxExposure));
    }
    LUMO_RECORD_WORD(record, Exposure).store(static_cast<std::uint32_t>(units));
    if (oneShot) {
        // A one-shot clears the continuous bit too.
        LUMO_RECORD_WORD(record, ModeWord).fetch_and(~(kOneShotAE | kContinuousAE));
    }
}

// Renders one frame from the scene's light, blurred by the focus error, through the sensor model,
// then applies auto level and edge enhancement; false on abort, with stillLight_ given back.
bool CameraSim::renderFrame(const FrameLayout& f, std::uint8_t* pixels, int bytesPerLine,
                            CameraRecord* record, const Snapshot& s, bool enhance,
                            const std::function<void(int, int)>& progress) {
    if (s.settings.scene == Scene::Coordinates) {
        renderCoordinates(f, pixels, bytesPerLine);
        return true;
    }
    const std::uint32_t mode = f.mode.scale == 6   ? kOperationLive
                               : f.mode.scale == 3 ? kOperationQuick
                                                   : kOperationFine;
    // Focus is in micrometres; 2 µm gives a radius of 6 fine pixels, 2.0 quick pixels or 1.0 live
    // pixel.
    const float radius =
        static_cast<float>(std::fabs(s.focus) * kFocusBlurPerMicrometre / f.mode.scale);
    const bool blur = radius > 0.05f && !s.settings.raw;
    // One past the whole radius, the reach of blurRegion's outer taps, so the blur reads real
    // light where the frame has it.
    const int halo = blur ? static_cast<int>(std::ceil(radius)) + 1 : 0;
    const RectL& b = f.sensorBounds;
    const RectL need{std::max(0, b.left - halo), std::max(0, b.top - halo),
                     std::min(f.mode.width, b.right + halo),
                     std::min(f.mode.height, b.bottom + halo)};

    const auto cancelled = [record] { return abortRequested(record); };
    RadianceView light;
    // A fine frame renders only the needed rectangle at full scale, with progress and abort; other
    // modes reuse the cached whole-frame light.
    if (mode == kOperationFine) {
        RegionJob job;
        job.scale = 1;
        job.left = need.left;
        job.top = need.top;
        job.right = need.right;
        job.bottom = need.bottom;
        job.threads = 2;
        job.cancelled = cancelled;
        job.progress = progress;
        if (!renderRegion(*scene_, job, stillLight_)) {
            stillLight_.release();
            return false;
        }
        light = stillLight_.view();
    } else {
        light = cachedLight(mode).view();
    }
    if (blur) {
        if (!blurRegion(light, radius, b.left, b.top, b.right, b.bottom, blurred_, blurScratch_,
                        cancelled)) {
            stillLight_.release();
            return false;
        }
        light = blurred_.view();
    }
    if (cancelled()) {
        stillLight_.release();
        return false;
    }
    const std::uint32_t exposure = LUMO_RECORD_WORD(record, Exposure).load();
    model_.prepare(modelParams(record, s, exposure, enhance), f.mode);
    // Bands of rows, shared by two threads on the large frames; an abort stops both between
    // bands, so a still never keeps the caller waiting for long.
    const int bandRows = std::max(1, 32768 / std::max(f.width, 1));
    // Example: width 4096 gives 8-row bands, width 640 gives 51.
    const int bands = (f.height + bandRows - 1) / bandRows;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        // Bands are handed out through the atomic counter, so no band is rendered twice; a thread
        // that sees the abort sets stop and the other quits at its next band.
        for (int band = next.fetch_add(1); band < bands; band = next.fetch_add(1)) {
            if (stop.load() || cancelled()) {
                stop = true;
                return;
            }
            const int y0 = band * bandRows;
            model_.renderRows(f, light, pixels, bytesPerLine, y0,
                              std::min(f.height, y0 + bandRows));
        }
    };
    // A second thread only for frames at least kQuickHeight rows high.
    if (f.height >= kQuickHeight) {
        std::thread other(work);
        work();
        other.join();
    } else {
        work();
    }
    if (stop.load()) {
        stillLight_.release();
        return false;
    }
    if (mode == kOperationFine) {
        stillLight_.release();  // a fine frame's light is large; give it back
    }
    // Live and quick keep blurred_ for the next frame; fine releases it along with its light.
    if (blur && mode == kOperationFine) {
        blurred_.release();
    }
    // These run on the finished 8-bit pixels, each at level index 1 of its array.
    if (enhance && !s.settings.raw) {
        if (loadRecordWord(record, offsetof(CameraRecord, AutoLevelOn)) == 1) {
            applyAutoLevel(pixels, f.width, f.height, bytesPerLine,
                           static_cast<int>(
                               loadRecordWord(record, offsetof(CameraRecord, AutoLevelLevel) + 4)));
        }
        if (loadRecordWord(record, offsetof(CameraRecord, EdgeOn)) == 1) {
            applyEdgeEnhance(
                pixels, f.width, f.height, bytesPerLine,
                static_cast<int>(loadRecordWord(record, offsetof(CameraRecord, EdgeLevel) + 4)));
        }
    }
    return true;
}

std::int32_t CameraSim::onShutter(SenslinkFrame* image, RectL rect, CameraRecord* record) {
    reloadSettingsFile();
    if (!image || !record) {
        return -1;
    }
    // The snapshot fixes settings, gains, focus and power for the whole shot.
    std::lock_guard shot(shotMutex_);
    RecordBusyScope busy(record);
    const Snapshot s = snapshot();
    if (!s.powered) {
        return -3;
    }
    const std::uint32_t mode = loadRecordWord(record, offsetof(CameraRecord, OperationMode));
    const std::uint32_t modeWord = LUMO_RECORD_WORD(record, ModeWord).load();
    FrameLayout f;
    if (!computeLayout(mode, modeWord, rect, f) || !clipToDescribed(f, *image)) {
        return -1;
    }
    const std::uint32_t captureMode = image->captureMode;
    // Example: quick mode with captureMode 0 gives an unenhanced live-style frame, captureMode 1
    // an enhanced one, captureMode 2 an enhanced timed still.
    const bool liveFrame = mode == kOperationLive || (mode == kOperationQuick && captureMode <= 1);
    const bool enhance = captureMode == 1 || !liveFrame;

    ShutterFault fault = ShutterFault::None;
    {
        std::lock_guard lock(mutex_);
        // Counts down like the power fault: a positive count is a number of shots, a negative one
        // never runs out.
        if (settings_.shutterFault != ShutterFault::None && shutterFaultLeft_ != 0) {
            fault = settings_.shutterFault;
            if (shutterFaultLeft_ > 0) {
                --shutterFaultLeft_;
            }
        }
    }
    if (fault == ShutterFault::FailAtStart) {
        return -4;
    }
    ensureScene(s.settings);
    if (modeWord & (kContinuousAE | kOneShotAE)) {
        adjustExposure(record, s, modeWord);
    }
    const double exposure = LUMO_RECORD_WORD(record, Exposure).load() / kUnitsPerSecond;
    Clock& clock = activeClock();

    // Stall waits for an abort with no time limit, then answers 0.
    if (fault == ShutterFault::Stall) {
        while (!abortRequested(record)) {
            clock.sleepFor(5ms);
        }
        return 0;
    }

    if (liveFrame) {
        const Duration start = clock.now();
        if (fault == ShutterFault::FailMidExposure) {
            if (!waitFor(scaled(exposure / 2, s.settings), record, nullptr)) {
                return 0;
            }
            return -5;
        }
        if (!renderFrame(f, image->pixels, image->bytesPerLine, record, s, enhance, nullptr)) {
            return 0;
        }
        // Example: exposure 0.1 s gives a period of 0.108 s; exposures below about 0.025 s fall
        // under the 30 fps floor.
        const Duration period = scaled(std::max(kLiveFramePeriod, exposure + kReadout), s.settings);
        // In step when the last deadline is at or before this start and at most a period old, so
        // deadlines follow one another at a steady rate: with last deadline 1.000 s and period
        // 0.108 s, a shot starting at 1.020 s waits until 1.108 s, one starting at 1.200 s until
        // 1.308 s.
        const bool inStep =
            haveLiveFrame_ && lastLiveFrame_ <= start && lastLiveFrame_ + period >= start;
        const Duration deadline = (inStep ? lastLiveFrame_ : start) + period;
        const Duration now = clock.now();
        if (!waitFor(deadline > now ? deadline - now : Duration::zero(), record, nullptr)) {
            // After an abort the next frame starts a new cadence.
            haveLiveFrame_ = false;
            return 0;
        }
        lastLiveFrame_ = deadline;
        haveLiveFrame_ = true;
    } else {
        storeRecordByte(record, kProgress0, 0);
        storeRecordByte(record, kProgress1, 0);
        storeRecordByte(record, kProgress2, 0);
        const bool fine = mode == kOperationFine;
        const int exposures = fine ? kFineExposures : 1;
        for (int i = 0; i < exposures; ++i) {
            const auto tick = [&](double t) {
                if (fine) {
                    // Fine progress climbs 11 per exposure, to 99 after all nine.
                    storeRecordByte(record, kProgress1, static_cast<int>(11 * (i + t)));
                } else {
                    storeRecordByte(record, kProgress0, static_cast<int>(100 * t));
                }
            };
            // A mid-exposure fault waits half an exposure during the first one, then answers -5.
            if (fault == ShutterFault::FailMidExposure) {
                if (!waitFor(scaled(exposure / 2, s.settings), record, tick)) {
                    return 0;
                }
                return -5;
            }
            const double each = exposure + (fine ? kFineShift : 0.0);
            if (!waitFor(scaled(each, s.settings), record, tick)) {
                return 0;
            }
        }
        if (!fine && !waitFor(scaled(kQuickReadout, s.settings), record, nullptr)) {
            return 0;
        }
        storeRecordByte(record, kProgress2, 1);
        const auto assembling = [&](int done, int total) {
            // Progress2 runs 1 to 50 while the frame renders, then 50 to 100 over the finishing
            // wait.
            storeRecordByte(record, kProgress2, 1 + 49 * done / std::max(total, 1));
        };
        if (!renderFrame(f, image->pixels, image->bytesPerLine, record, s, enhance, assembling)) {
            return 0;
        }
        storeRecordByte(record, kProgress2, 50);
        const auto finishing = [&](double t) {
            storeRecordByte(record, kProgress2, 50 + static_cast<int>(50 * t));
        };
        if (!waitFor(scaled(fine ? kFineAssembly : kQuickAssembly, s.settings), record,
                     finishing)) {
            return 0;
        }
        storeRecordByte(record, kProgress2, 100);
    }
    std::lock_guard lock(mutex_);
    // Counted only for completed shots; the count feeds the next frame's noise seed.
    ++frames_;
    return 1;
}

// ---- balances -------------------------------------------------------------------------------

std::int32_t CameraSim::balance(
    CameraRecord* record,
    const std::function<std::int32_t(const Snapshot&, std::uint32_t)>& measure) {
    // Shared by both balances: under shotMutex_ it waits one exposure plus kBalanceProcessing,
    // scaled, ticking Progress0, then runs measure. Example: 8010 units waits 0.7 s at slowdown 1.
    reloadSettingsFile();
    if (!record) {
        return -1;
    }
    std::lock_guard shot(shotMutex_);
    RecordBusyScope busy(record);
    const Snapshot s = snapshot();
    if (!s.powered) {
        return -3;
    }
    const std::uint32_t units = LUMO_RECORD_WORD(record, Exposure).load();
    storeRecordByte(record, kProgress0, 0);
    const auto tick = [&](double t) {
        storeRecordByte(record, kProgress0, static_cast<int>(100 * t));
    };
    if (!waitFor(scaled(units / kUnitsPerSecond + kBalanceProcessing, s.settings), record, tick)) {
        return 0;
    }
    return measure(s, units);
}

std::int32_t CameraSim::whiteBalance(RectL rect, CameraRecord* record) {
    return balance(record, [&](const Snapshot& s, std::uint32_t) -> std::int32_t {
        if (s.settings.scene == Scene::Coordinates || s.settings.raw) {
            return 1;  // nothing meaningful to balance
        }
        ensureScene(s.settings);
        // The balance rectangle is in quick geometry as the user sees the picture.
        const std::uint32_t modeWord = LUMO_RECORD_WORD(record, ModeWord).load();
        FrameLayout f;
        // A rectangle the quick layout rejects answers -1 and keeps the gains.
        if (!computeLayout(kOperationQuick, modeWord, asReadout(rect, modeWord), f)) {
            return -1;
        }
        model_.prepare(modelParams(record, s, LUMO_RECORD_WORD(record, Exposure).load(), false),
                       f.mode);
        const auto m = model_.meanSignal(f, cachedLight(kOperationQuick).view(), false);
        if (m[0] < 0.005 || m[1] < 0.005 || m[2] < 0.005) {
            return -6;  // too dark to tell a colour
        }
        std::lock_guard lock(mutex_);
        for (int c = 0; c < 3; ++c) {
            // Each gain brings its channel to green's level: means (0.2, 0.4, 0.5) give 2.0, 1.0
            // and 0.8 before clamping to kMinWhiteGain..kMaxWhiteGain.
            whiteGain_[c] = std::clamp(m[1] / m[c], kMinWhiteGain, kMaxWhiteGain);
        }
        return 1;
    });
}

std::int32_t CameraSim::blackBalance(RectL, CameraRecord* record) {
    // The rectangle is not used; the offset comes from the model at the current exposure, not from
    // a rendered frame.
    return balance(record, [&](const Snapshot& s, std::uint32_t units) -> std::int32_t {
        // With the lens covered the sensor sees only its black level and dark current.
        const auto offset = sensorOffset(modelParams(record, s, units, false));
        std::lock_guard lock(mutex_);
        blackOffset_ = offset;
        return 1;
    });
}

}  // namespace lumo::sim
