#pragma once

#include "imaging/image.h"

namespace lumo {

// The screen side of a display output (a widget in the program, a fake in tests). The output
// calls it from whichever thread runs the route; the surface hands the work to the UI thread.
class DisplaySurface {
public:
    virtual ~DisplaySurface() = default;
    // A new live frame waits in the output's mailbox.
    virtual void liveFrameReady() = 0;
    // Show this still picture; resetView fits it and forgets what was drawn over the old one.
    virtual void showStill(const Image& picture, bool resetView) = 0;
    // Fit the picture again (the live display back to its base zoom) and repaint.
    virtual void resetView() = 0;
    // Set the display role on the UI side and repaint.
    virtual void setRole(int role) = 0;
    // Repaint with the current state (settings, zoom, figures changed).
    virtual void refresh() = 0;
};

}  // namespace lumo
