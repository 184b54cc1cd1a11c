/*
 * Keeps a camera choice per source, settles it once, and loads the Aravis backend module when the
 * settled choice names it. Choices sit in one slot per source until the first activeCameraChoice
 * call, which folds in SENSLINK_CAMERA and fixes resolved; after that the slots are stored into
 * but not read. activeBackend loads its module at most once per process, and a failure there
 * yields the kAbsent table rather than null.
 */
#include "senslink/camera_choice.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "senslink/backend.h"

namespace lumo {
namespace {

constexpr const char* kModuleName = "libsenslink_aravis.so";

struct ChoiceState {
    std::mutex mutex;
    // Indexed by CameraChoiceSource, so a higher index is a stronger source.
    std::optional<CameraChoice> chosen[3];  // by source
    // Set on the first activeCameraChoice call and not changed after.
    std::optional<CameraChoice> resolved;
};

ChoiceState& state() {
    static ChoiceState s;
    return s;
}

// The stand-in for a backend that could not be loaded: no camera answers.
std::int32_t absentPower(CameraRecord* record) {
    // With a record this answers not connected (-10); -1 for a missing record.
    return record ? -10 : -1;
}
std::int32_t absentZero(CameraRecord*) {
    return 0;
}
std::int32_t absentSize(SenslinkFrame*, RectL, CameraRecord*) {
    return -1;
}
std::int32_t absentShutter(SenslinkFrame*, RectL, CameraRecord* record) {
    return record ? -3 : -1;
}
std::int32_t absentBlack(RectL, CameraRecord* record) {
    return record ? -3 : -1;
}
std::int32_t absentStatus(CameraRecord* record) {
    return record ? 1 : 0;
}
std::int32_t absentGains(CameraRecord* record, double* rgb) {
    return record && rgb ? -3 : -1;
}
std::int32_t absentSetGains(CameraRecord* record, const double* rgb) {
    return record && rgb ? -3 : -1;
}
std::uint32_t absentFeatures() {
    return 0;
}
// Fields in SenslinkBackend order: checkPower answers -10; shutter, balances and the gain calls
// -3; getMallocSize -1; checkStatus 1; features none; power off, settings and resetTable 0.
const SenslinkBackend kAbsent = {
    kSenslinkBackendVersion, absentZero,    absentPower, absentZero, absentZero,   absentSize,
    absentShutter,           absentShutter, absentBlack, absentZero, absentStatus, absentGains,
    absentSetGains,          absentFeatures};

// The module beside this library first (an unpacked build and an installed one keep them
// together), then wherever the loader looks.
void* openModule(std::string& error) {
    Dl_info info{};
    // dladdr on a function of this library gives the path of the file it was loaded from.
    if (dladdr(reinterpret_cast<void*>(&absentPower), &info) != 0 && info.dli_fname) {
        const auto beside = std::filesystem::path(info.dli_fname).parent_path() / kModuleName;
        // RTLD_NOW resolves every symbol at load, so a module lacking a library it needs fails
        // here and not at a later call.
        if (void* h = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return h;
        }
    }
    if (void* h = dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL)) {
        return h;
    }
    // dlerror holds the failure of the last dlopen, the search by bare name.
    const char* why = dlerror();
    error = why ? why : "not found";
    return nullptr;
}

const SenslinkBackend* loadAravis(const CameraChoice& choice) {
    std::string error;
    void* module = openModule(error);
    if (!module) {
        std::fprintf(stderr, "senslink: the Aravis camera module is not available (%s)\n",
                     error.c_str());
        return &kAbsent;
    }
    // The module stays loaded for the life of the process: its camera threads run until exit.
    auto entry = reinterpret_cast<SenslinkBackendEntry>(dlsym(module, kSenslinkBackendEntryName));
    // Kept when the entry symbol is missing; the entry itself may replace it with its own reason.
    const char* why = "no entry point";
    const SenslinkBackend* backend = entry ? entry(choice.deviceId.c_str(), &why) : nullptr;
    // A table of another layout version is refused even when the entry succeeded.
    if (!backend || backend->version != kSenslinkBackendVersion) {
        std::fprintf(stderr, "senslink: the Aravis camera module cannot serve (%s)\n",
                     backend ? "wrong version" : why);
        return &kAbsent;
    }
    return backend;
}

}  // namespace

bool CameraChoice::parse(std::string_view text, CameraChoice& out) {
    if (text == "sim" || text == "simulated") {
        // Resets out, so a simulated choice also clears any device id.
        out = CameraChoice{};
        return true;
    }
    constexpr std::string_view kAravis = "aravis";
    // "aravis" and "aravis:Fake_1" pass this prefix test; "aravisx" passes it but fails at the
    // colon test below.
    if (text.substr(0, kAravis.size()) != kAravis) {
        return false;
    }
    const std::string_view rest = text.substr(kAravis.size());
    if (!rest.empty() && rest.front() != ':') {
        return false;
    }
    out.kind = Kind::Aravis;
    // "aravis:" with nothing after the colon leaves deviceId empty, the first device found.
    out.deviceId = std::string(rest.empty() ? rest : rest.substr(1));
    return true;
}

bool chooseCamera(std::string_view text, CameraChoiceSource source) {
    CameraChoice choice;
    if (!CameraChoice::parse(text, choice)) {
        return false;
    }
    std::lock_guard lock(state().mutex);
    state().chosen[static_cast<int>(source)] = choice;
    return true;
}

CameraChoice activeCameraChoice() {
    ChoiceState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.resolved) {
        // A set but empty SENSLINK_CAMERA counts as unset; one that fails to parse keeps the
        // Environment slot as it was, after a warning.
        if (const char* env = std::getenv("SENSLINK_CAMERA"); env && *env) {
            CameraChoice fromEnv;
            if (CameraChoice::parse(env, fromEnv)) {
                s.chosen[static_cast<int>(CameraChoiceSource::Environment)] = fromEnv;
            } else {
                std::fprintf(stderr, "senslink: SENSLINK_CAMERA=%s names no camera\n", env);
            }
        }
        s.resolved = CameraChoice{};
        // Takes the highest slot that is set, command line over environment over settings; with
        // none set the default simulated choice stays.
        for (int i = 2; i >= 0; --i) {
            if (s.chosen[i]) {
                s.resolved = s.chosen[i];
                break;
            }
        }
    }
    return *s.resolved;
}

const SenslinkBackend* activeBackend() {
    // A static local: the choice is read and any module loaded on the first call only, and the
    // result kept for the process.
    static const SenslinkBackend* const backend = [] {
        const CameraChoice choice = activeCameraChoice();
        return choice.kind == CameraChoice::Kind::Aravis ? loadAravis(choice) : nullptr;
    }();
    return backend;
}

}  // namespace lumo
