#pragma once

#include <string_view>

namespace lumo {

// The long operations of the program. Each runs on a worker of the operation controller; at
// most one runs at a time.
enum class OperationKind {
    Capture,
    Save,
    Balance,
    Shading,
    Retouch,
    Merge,
    Print,
    TimeLapse,
    Open,          // a picture file is read and shown
    LoadSettings,  // a setting file is read and put in force
};

// What the program is doing, as the windows show it.
enum class OperationState {
    Idle,             // nothing runs, live view off
    Live,             // nothing runs, live view on
    Capturing,        // a shot
    Saving,           // a save
    Balancing,        // a white or black balance measurement
    Shading,          // the shading tables are rebuilt
    Retouching,       // a retouch is applied
    Merging,          // a merge is composed or saved
    Printing,         // pages are printed
    TimeLapse,        // a time-lapse run
    Opening,          // a picture file is read
    LoadingSettings,  // a setting file is read
    Closing,          // the window closes once the running operation has ended
};

OperationState stateOf(OperationKind kind);
std::string_view stateName(OperationState state);

}  // namespace lumo
