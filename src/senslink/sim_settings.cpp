// Parsing of the simulator's settings text (outside input: every line and value is bounded).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "base/file_path.h"
#include "senslink/sim_control.h"

namespace lumo::sim {
namespace {

constexpr std::size_t kMaxText = 64 * 1024;
// Longest accepted line, measured before comments and spaces are stripped, so a long trailing
// comment also fails the parse.
constexpr std::size_t kMaxLine = 512;

// Strips spaces, tabs, CR and LF from both ends; the CR case matters for CRLF text, whose lines
// keep their '\r' after splitting on '\n'.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Accepts only a whole decimal integer inside [lo, hi]: an empty value, trailing text such as
// "12abc", surrounding spaces or a value out of range return false and leave out unchanged, e.g.
// "60001" for warmup_ms fails hi = 60000.
bool parseInt(std::string_view v, long long lo, long long hi, long long& out) {
    long long x = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || end != v.data() + v.size() || x < lo || x > hi) {
        return false;
    }
    out = x;
    return true;
}

// from_chars also parses "inf" and "nan", so the isfinite test is what keeps them out; the range
// check alone would let NaN through, since comparisons with NaN are false.
bool parseDouble(std::string_view v, double lo, double hi, double& out) {
    double x = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x) || x < lo || x > hi) {
        return false;
    }
    out = x;
    return true;
}

// Only "1" and "0" are accepted as digits, so "2" is a bad value; the words are compared without
// regard to case.
bool parseBool(std::string_view v, bool& out) {
    if (v == "1" || equalsNoCase(v, "on") || equalsNoCase(v, "true") || equalsNoCase(v, "yes")) {
        out = true;
        return true;
    }
    if (v == "0" || equalsNoCase(v, "off") || equalsNoCase(v, "false") || equalsNoCase(v, "no")) {
        out = false;
        return true;
    }
    return false;
}

// Searches the table in order and takes the first name that matches without regard to case; on no
// match out keeps its value and false makes the line fail.
template <class E, std::size_t N>
bool parseChoice(std::string_view v, const std::pair<std::string_view, E> (&table)[N], E& out) {
    for (const auto& [name, value] : table) {
        if (equalsNoCase(v, name)) {
            out = value;
            return true;
        }
    }
    return false;
}

constexpr std::pair<std::string_view, Scene> kScenes[] = {{"specimen", Scene::Specimen},
                                                          {"coordinates", Scene::Coordinates},
                                                          {"flat", Scene::Flat},
                                                          {"gradient", Scene::Gradient}};
// The power fault names are the codes themselves, so "-10" is matched as text, never parsed as a
// number.
constexpr std::pair<std::string_view, PowerFault> kPowerFaults[] = {
    {"none", PowerFault::None},    {"-10", PowerFault::NotConnected},
    {"-11", PowerFault::Status11}, {"-12", PowerFault::Status12},
    {"-13", PowerFault::Status13}, {"fail", PowerFault::Failure}};
constexpr std::pair<std::string_view, ShutterFault> kShutterFaults[] = {
    {"none", ShutterFault::None},
    {"start", ShutterFault::FailAtStart},
    {"mid", ShutterFault::FailMidExposure},
    {"stall", ShutterFault::Stall}};
constexpr std::pair<std::string_view, FrameSizeFault> kSizeFaults[] = {
    {"none", FrameSizeFault::None},
    {"short", FrameSizeFault::Short},
    {"zero", FrameSizeFault::Zero}};

// Applies one key = value pair to s. Key names match without regard to case. Integer keys parse
// into the wide temporary i, and the comma expression assigns the narrowed value only after a
// successful parse; each range fits its target type.
bool applyKey(std::string_view key, std::string_view v, Settings& s) {
    long long i = 0;
    if (equalsNoCase(key, "scene")) {
        return parseChoice(v, kScenes, s.scene);
    }
    if (equalsNoCase(key, "seed")) {
        return parseInt(v, 0, 0xffffffffLL, i) && (s.seed = static_cast<std::uint32_t>(i), true);
    }
    if (equalsNoCase(key, "noise")) {
        return parseBool(v, s.noise);
    }
    if (equalsNoCase(key, "raw")) {
        return parseBool(v, s.raw);
    }
    if (equalsNoCase(key, "flat_level")) {
        return parseDouble(v, 0.0, 1.0, s.flatLevel);
    }
    if (equalsNoCase(key, "focus")) {
        return parseDouble(v, -1000.0, 1000.0, s.focusPosition);
    }
    if (equalsNoCase(key, "focus_wander")) {
        return parseBool(v, s.focusWander);
    }
    if (equalsNoCase(key, "wander_amplitude")) {
        return parseDouble(v, 0.0, 1000.0, s.wanderAmplitude);
    }
    if (equalsNoCase(key, "wander_period")) {
        return parseDouble(v, 0.1, 3600.0, s.wanderPeriodSeconds);
    }
    if (equalsNoCase(key, "slowdown")) {
        return parseDouble(v, 0.01, 100.0, s.slowdown);
    }
    if (equalsNoCase(key, "warmup_ms")) {
        return parseInt(v, 0, 60000, i) && (s.warmupMs = static_cast<int>(i), true);
    }
    if (equalsNoCase(key, "trigger_period_ms")) {
        return parseInt(v, 0, 3600000, i) && (s.triggerPeriodMs = static_cast<int>(i), true);
    }
    if (equalsNoCase(key, "power_fault")) {
        return parseChoice(v, kPowerFaults, s.powerFault);
    }
    if (equalsNoCase(key, "power_fault_tries")) {
        // -1 is the only negative value this accepts, though Settings treats any negative count as
        // all.
        return parseInt(v, -1, 1000000, i) && (s.powerFaultTries = static_cast<int>(i), true);
    }
    if (equalsNoCase(key, "shutter_fault")) {
        return parseChoice(v, kShutterFaults, s.shutterFault);
    }
    if (equalsNoCase(key, "shutter_fault_shots")) {
        return parseInt(v, -1, 1000000, i) && (s.shutterFaultShots = static_cast<int>(i), true);
    }
    if (equalsNoCase(key, "frame_size_fault")) {
        return parseChoice(v, kSizeFaults, s.frameSizeFault);
    }
    // Returning true skips unknown keys instead of failing the whole text.
    return true;  // unknown keys belong to newer versions
}

}  // namespace

// Parses into a fresh copy of the defaults, not into out, so nothing already in out survives; on
// failure out still receives the lines applied before the bad one.
bool parseSettings(std::string_view text, Settings& out, std::string* error) {
    Settings s;
    const auto fail = [&](int lineNo, std::string_view why) {
        if (error) {
            *error = "line " + std::to_string(lineNo) + ": " + std::string(why);
        }
        out = s;
        return false;
    };
    if (text.size() > kMaxText) {
        return fail(0, "settings text too long");
    }
    int lineNo = 0;
    // Splits on '\n'; the last line needs no newline, and a trailing newline adds no empty line
    // because the loop ends once text is empty. lineNo counts blank and comment lines too, so
    // messages point at the real line.
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        if (line.size() > kMaxLine) {
            return fail(lineNo, "line too long");
        }
        // Cuts at the first '#' or ';' anywhere on the line, values included, so no value can
        // contain either character.
        if (const std::size_t c = line.find_first_of("#;"); c != std::string_view::npos) {
            line = line.substr(0, c);
        }
        line = trim(line);
        // A line starting with '[' is a section header and is skipped whole; sections do not scope
        // the keys that follow.
        if (line.empty() || line.front() == '[') {
            continue;
        }
        // Splits at the first '=' only, so any later '=' stays in the value. An empty key such as
        // "= 5" reaches applyKey as an unknown key and is ignored.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            return fail(lineNo, "expected key = value");
        }
        if (!applyKey(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), s)) {
            return fail(lineNo, "bad value");
        }
    }
    out = s;
    return true;
}

// Undoes the coordinate scene's packing of the high bytes into red: x >> 8 is red % 17 and y >> 8
// is red / 17. Example: blue 0x20, green 0x10, red 35 gives 35 % 17 = 1 and 35 / 17 = 2, so x =
// 0x120 = 288 and y = 0x210 = 528.
SensorPoint decodeCoordinate(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    return {((red % 17) << 8) | blue, ((red / 17) << 8) | green};
}

}  // namespace lumo::sim
