#pragma once

#include <QGuiApplication>

#include "app/frame_services.h"

namespace lumo {

// The user interface disabled with the wait cursor for the life of the guard.
class UiPause {
public:
    explicit UiPause(FrameServices& frame) : frame_(frame) {
        frame_.EnableUserInterface(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~UiPause() {
        QGuiApplication::restoreOverrideCursor();
        frame_.EnableUserInterface(true);
    }
    UiPause(const UiPause&) = delete;
    UiPause& operator=(const UiPause&) = delete;

private:
    FrameServices& frame_;
};

// Live view stopped for the life of the guard when it ran, and started again after.
class LivePause {
public:
    explicit LivePause(FrameServices& frame) : frame_(frame), wasRunning_(frame.IsLiveRunning()) {
        if (wasRunning_) {
            frame_.StopLive();
        }
    }
    ~LivePause() {
        if (wasRunning_) {
            frame_.StartLive();
        }
    }
    LivePause(const LivePause&) = delete;
    LivePause& operator=(const LivePause&) = delete;

private:
    FrameServices& frame_;
    bool wasRunning_;
};

}  // namespace lumo
