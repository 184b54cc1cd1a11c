#pragma once

#include <QString>

namespace lumo {

class CMainFrame;

// Diagnostic modes of the program, chosen by environment variables:
//   LUMO_SCREENSHOT=<file.png>  grabs the main window after LUMO_SCREENSHOT_DELAY_MS (default
//                               3000) milliseconds, saves it and closes the window;
//   LUMO_MEASURE_FPS=<seconds>  measures the live pane for that long with live frames from
//                               the camera (686 x 512), then with 1372 x 1024 frames posted as
//                               fast as the pane takes them, prints frames painted per second
//                               and the process CPU time per painted frame, and closes.
// Answers true when one of them was scheduled.
bool scheduleDiagnostics(CMainFrame& frame);
// A diagnostic run did not do its job (the screenshot could not be saved): the program fails.
bool diagnosticsFailed();

// The measurement of one phase.
struct PaneMeasurement {
    int width = 0;
    int height = 0;
    double seconds = 0.0;
    unsigned long long framesPainted = 0;
    unsigned long long framesProduced = 0;
    double cpuMsPerFrame = 0.0;
    double paintedPerSecond() const { return seconds > 0 ? framesPainted / seconds : 0.0; }
};
QString formatMeasurement(const PaneMeasurement& m);

}  // namespace lumo
