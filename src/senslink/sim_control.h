#pragma once

// Control of the simulated camera for tests, benchmarks and demonstrations: what it looks at,
// how its sensor behaves and which faults it injects. The same settings can come from an
// INI-style file named by the environment variable SENSLINK_SIM, which is read again whenever
// its modification time changes (keys are listed at parseSettings).

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo::sim {

enum class Scene : std::uint8_t {
    Specimen,     // the stained slide with its wedge, patches and orientation marker
    Coordinates,  // exact sensor coordinates in the pixels (bypasses the imaging model)
    Flat,         // one grey level everywhere (Settings::flatLevel)
    Gradient,     // grey ramp from black at the left sensor edge to white at the right
};

// Result of GB_CheckCameraPower while a power fault is armed.
enum class PowerFault : std::uint8_t {
    None,
    NotConnected,  // -10
    Status11,      // 0 with StatusCode -11 (no supply)
    Status12,      // 0 with StatusCode -12 (no answer)
    Status13,      // 0 with StatusCode -13 (cooler not ready)
    Failure,       // -1
};

enum class ShutterFault : std::uint8_t {
    None,
    FailAtStart,      // GB_OnShutter returns -4 at once
    FailMidExposure,  // GB_OnShutter returns -5 half way through the exposure
    Stall,            // GB_OnShutter never finishes; only an abort ends it
};

enum class FrameSizeFault : std::uint8_t {
    None,
    Short,  // GB_GetMallocSize reports 8 columns and half the rows fewer than the rectangle yields
    Zero,   // GB_GetMallocSize reports a 0 x 0 frame
};

struct Settings {
    Scene scene = Scene::Specimen;
    std::uint32_t seed = 1;  // specimen layout and noise
    bool noise = true;
    // Linear sensor values: no gamma, vignetting, colour cast, black level, dark current,
    // noise, balance or enhancement, so exposure and gain act exactly proportionally.
    bool raw = false;
    double flatLevel = 0.5;  // scene radiance of the flat scene, 0..1

    double focusPosition = 0.0;  // micrometres from sharp focus
    bool focusWander = false;    // focus drifts slowly through and around sharp focus
    double wanderAmplitude = 12.0;
    double wanderPeriodSeconds = 10.0;

    double slowdown = 1.0;    // every camera time is multiplied by this
    int warmupMs = 1500;      // power-up time of a cold camera
    int triggerPeriodMs = 0;  // external trigger fires every period; 0 = never

    PowerFault powerFault = PowerFault::None;
    int powerFaultTries = 0;  // power checks that fail; negative = all
    ShutterFault shutterFault = ShutterFault::None;
    int shutterFaultShots = 1;  // shots that fail; negative = all
    FrameSizeFault frameSizeFault = FrameSizeFault::None;
};

// Replaces the settings and re-arms the fault counters.
void configure(const Settings& settings);
Settings currentSettings();
// Default settings, camera powered off, balances discarded, counters and trigger cleared.
void reset();
void fireTrigger();
// Moves the focus (micrometres from sharp focus); switches wandering off.
void setFocusPosition(double micrometres);
// The focus position in effect now, wandering included.
double focusPositionNow();

struct Status {
    bool powered = false;
    long long framesDelivered = 0;
    double whiteGain[3] = {1.0, 1.0, 1.0};  // blue, green, red
    double blackOffset[3] = {0.0, 0.0, 0.0};
    long long powerChecks = 0;
};
Status status();

// Reads the INI-style settings text over the defaults. Keys (section headers and unknown keys
// are ignored, '#' and ';' start comments):
//   scene = specimen | coordinates | flat | gradient      seed = <unsigned>
//   noise = 0|1   raw = 0|1   flat_level = <0..1>
//   focus = <micrometres>   focus_wander = 0|1   wander_amplitude   wander_period
//   slowdown = <0.01..100>   warmup_ms   trigger_period_ms
//   power_fault = none | -10 | -11 | -12 | -13 | fail    power_fault_tries = <n, -1 = all>
//   shutter_fault = none | start | mid | stall           shutter_fault_shots = <n, -1 = all>
//   frame_size_fault = none | short | zero
// Returns false (with a message) for a malformed line; the lines before it still apply.
bool parseSettings(std::string_view text, Settings& out, std::string* error = nullptr);

// Inverse of the coordinate scene: blue = x & 0xff, green = y & 0xff, red = (x >> 8) +
// 17 * (y >> 8), with (x, y) the fine-frame sensor position of the pixel's top-left corner.
struct SensorPoint {
    int x = 0;
    int y = 0;
};
SensorPoint decodeCoordinate(std::uint8_t blue, std::uint8_t green, std::uint8_t red);

}  // namespace lumo::sim
