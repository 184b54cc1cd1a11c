#pragma once

// What the main frame offers the control panel, the settings pages, the maintenance window and
// the time-lapse run. Every call is made on the UI thread. The main frame implements it; tests
// use a fake.

#include <cstdint>

namespace lumo {

class FrameServices {
public:
    virtual ~FrameServices() = default;

    // Enables or disables the whole user interface (the main window and its panes).
    virtual void EnableUserInterface(bool enable) = 0;
    // Forwards each set bit of `hints` to its receiver; `value` goes to the scale dialog.
    // With stopLive, live view is stopped first and restarted afterwards when it ran.
    virtual void Refresh(std::uint32_t hints, int value, bool stopLive) = 0;
    virtual void StartLive() = 0;
    virtual void StopLive() = 0;
    virtual bool IsLiveRunning() const = 0;
    // The busy mark: a picture is being taken or a route runs.
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;
    // Runs the capture route in the capture worker and waits (keeping the UI painting);
    // answers 1 or 0 as the capture operation does.
    virtual int Capture(bool timeLapse) = 0;
    // Runs a white (black = false) or black balance measurement in the balance worker.
    virtual int Balance(bool black) = 0;
    // Flips which pane shows live and which the picture.
    virtual void SwapDisplays() = 0;
    virtual void ToggleExternalTrigger() = 0;
    // Rebuilds the shading tables in a worker while the calculation window animates.
    virtual void RecalculateShading() = 0;
    // Shows the error dialog and logs the pair through the error control.
    virtual void ReportError(int code, int subCode) = 0;
    // Prints the current picture (auto print after a shot).
    virtual void PrintCurrentPicture() = 0;
};

}  // namespace lumo
