#pragma once

// What the main frame offers the control panel, the settings pages, the maintenance window and
// the time-lapse run. Every call is made on the UI thread. The main frame implements it; tests
// use a fake.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

#include "base/live_switch.h"

namespace lumo {

class FrameServices : public virtual LiveSwitch {
public:
    // The end of an operation: its answer (1 or 0, as the operation gives it) and what it threw.
    // Called exactly once on the UI thread, at once (answer 0) when the operation was refused.
    using OperationDone = std::function<void(int result, std::exception_ptr failure)>;

    virtual ~FrameServices() = default;

    // Enables or disables the whole user interface (the main window and its panes).
    virtual void EnableUserInterface(bool enable) = 0;
    // Forwards each set bit of `hints` to its receiver. With stopLive, live view is stopped
    // first and restarted afterwards when it ran. While an operation's route runs, the hints are
    // held and sent when it has ended.
    virtual void Refresh(std::uint32_t hints, bool stopLive) = 0;
    // An operation or a session (a time-lapse run) is under way: other commands wait.
    virtual bool IsBusy() const = 0;
    // A time-lapse run opens a session: the program is busy (every other command refused) while
    // its shots run as operations. `stop` is called when a close arrives during the run; the run
    // then ends and calls EndTimeLapse. False when something else runs.
    virtual bool BeginTimeLapse(std::function<void()> stop) = 0;
    virtual void EndTimeLapse() = 0;
    // An operation (a shot, a save...) is under way.
    virtual bool IsOperationRunning() const = 0;
    // Live view runs but has shown no frame of its current run for a while (a long exposure
    // under way): what is on screen is not current.
    virtual bool IsLiveFramePending() const { return false; }
    // Takes a picture: the capture route as an operation, live view paused meanwhile.
    virtual void Capture(bool timeLapse, OperationDone done) = 0;
    // A white (black = false) or black balance measurement as an operation.
    virtual void Balance(bool black, OperationDone done) = 0;
    // How bright the live picture on screen is (0..255); nullopt while none is shown.
    virtual std::optional<int> LiveSceneLevel() { return std::nullopt; }
    // Flips which pane shows live and which the picture.
    virtual void SwapDisplays() = 0;
    virtual void ToggleExternalTrigger() = 0;
    // Rebuilds the shading tables as an operation while the calculation window animates; `done`
    // follows on the UI thread.
    virtual void RecalculateShading(std::function<void()> done) = 0;
    // Shows the error dialog and logs the pair through the error control.
    virtual void ReportError(int code, int subCode) = 0;
    // Prints the current picture (auto print after a shot).
    virtual void PrintCurrentPicture() = 0;
};

}  // namespace lumo
