/*
 * Maps each long operation kind to the state the windows show while it runs, and maps each state
 * to a short lower-case name for display. Idle, Live and Closing have no operation kind, so
 * stateOf never yields them except through its fallback. Both switches name every enumerator and
 * have no default label, so each listed value returns from inside its switch.
 */
#include "app/operation_state.h"

namespace lumo {

OperationState stateOf(OperationKind kind) {
    switch (kind) {
        case OperationKind::Capture:
            return OperationState::Capturing;
        case OperationKind::Save:
            return OperationState::Saving;
        case OperationKind::Balance:
            return OperationState::Balancing;
        case OperationKind::Shading:
            return OperationState::Shading;
        case OperationKind::Retouch:
            return OperationState::Retouching;
        case OperationKind::Merge:
            return OperationState::Merging;
        case OperationKind::Print:
            return OperationState::Printing;
        case OperationKind::TimeLapse:
            return OperationState::TimeLapse;
        case OperationKind::Open:
            return OperationState::Opening;
        case OperationKind::LoadSettings:
            return OperationState::LoadingSettings;
    }
    // Reached only for a value cast from an integer outside the enumerators; such a value reads as
    // Idle.
    return OperationState::Idle;
}

std::string_view stateName(OperationState state) {
    switch (state) {
        case OperationState::Idle:
            return "idle";
        case OperationState::Live:
            return "live";
        case OperationState::Capturing:
            return "capturing";
        case OperationState::Saving:
            return "saving";
        case OperationState::Balancing:
            return "balancing";
        case OperationState::Shading:
            return "shading";
        case OperationState::Retouching:
            return "retouching";
        case OperationState::Merging:
            return "merging";
        case OperationState::Printing:
            return "printing";
        case OperationState::TimeLapse:
            return "time-lapse";
        case OperationState::Opening:
            return "opening";
        case OperationState::LoadingSettings:
            return "loading settings";
        case OperationState::Closing:
            return "closing";
    }
    // An out-of-range state gets "?"; every returned view points at a string literal, so it stays
    // valid for the whole program.
    return "?";
}

}  // namespace lumo
