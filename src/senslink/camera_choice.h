#pragma once

// Which camera the GB_ functions drive: the simulated one (the default) or a GenICam camera
// through the Aravis backend module. The choice comes from the command line, the environment
// (SENSLINK_CAMERA) or the settings file, in that order of precedence, and is fixed by the
// first GB_ call: a choice made later changes nothing.
//
// Spelling: "sim", "aravis" (the first device found) or "aravis:DEVICE-ID" (an Aravis device
// id: "Vendor-Model-Serial", an IP address, or "Fake_1" for Aravis's in-process fake camera).

#include <string>
#include <string_view>

namespace lumo {

enum class CameraChoiceSource { Settings = 0, Environment = 1, CommandLine = 2 };

struct CameraChoice {
    enum class Kind { Simulated, Aravis };
    Kind kind = Kind::Simulated;
    std::string deviceId;  // empty: the first device found

    // False (choice untouched) for a spelling that names no camera.
    static bool parse(std::string_view text, CameraChoice& out);
};

// Records a choice; one from a weaker source never replaces one from a stronger source.
// False for an unknown spelling.
bool chooseCamera(std::string_view text, CameraChoiceSource source);

// The choice in force (resolved once, at the first GB_ call).
CameraChoice activeCameraChoice();

struct SenslinkBackend;
// The backend module of the choice, or null for the simulated camera. A module that cannot be
// loaded or cannot serve yields a stand-in that answers "not connected" (-10), after one line
// on stderr saying why.
const SenslinkBackend* activeBackend();

}  // namespace lumo
