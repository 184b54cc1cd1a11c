#pragma once

namespace lumo {

class CKroMainControlView;
class CMainFrame;
struct FrameOptions;

// Has the frame build the control panel in its right-bottom pane.
void UseControlPanel(FrameOptions& options);

// Once the frame is built and before it starts up: the panel hears the settings-loaded hint
// and the external trigger, and is set up from the document. Null when the frame holds no
// control panel.
CKroMainControlView* StartControlPanel(CMainFrame& frame);

}  // namespace lumo
