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

}  // namespace lumo
