#pragma once

class QWidget;

namespace lumo {

// The start-up picture: the program's name and version on a drawn panel, shown while the camera
// and the settings are being set up and for two seconds in all. It closes by itself (or with a
// click) and never blocks the event loop.
void showSplashWindow(int milliseconds = 2000);

}  // namespace lumo
