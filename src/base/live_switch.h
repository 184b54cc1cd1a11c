#pragma once

namespace lumo {

// Live view as the windows and the document switch it. Every call is made on the UI thread.
// Virtual base: the main window offers it both to the panels and to the document.
class LiveSwitch {
public:
    virtual ~LiveSwitch() = default;
    virtual bool IsLiveRunning() const = 0;
    // Stops live view; it has ended when the call returns.
    virtual void StopLive() = 0;
    virtual void StartLive() = 0;
    // A camera setting that shows in the live picture is about to change, and has changed: with
    // live view off, the picture still shown is taken again.
    virtual void BeforeLiveSettingChange() {}
    virtual void AfterLiveSettingChange() {}
};

// Live view stopped for the life of the guard when it ran, and started again after: the one
// way a settings change or a route rebuild gets the camera to itself.
class LivePause {
public:
    explicit LivePause(LiveSwitch& live) : live_(live), wasRunning_(live.IsLiveRunning()) {
        if (wasRunning_) {
            live_.StopLive();
        } else {
            live_.BeforeLiveSettingChange();
        }
    }
    ~LivePause() {
        if (wasRunning_) {
            live_.StartLive();
        } else {
            live_.AfterLiveSettingChange();
        }
    }
    LivePause(const LivePause&) = delete;
    LivePause& operator=(const LivePause&) = delete;

private:
    LiveSwitch& live_;
    bool wasRunning_;
};

}  // namespace lumo
