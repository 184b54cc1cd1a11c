// The main frame's full-screen commands: the current picture or live view alone on the screen
// the main window is on, and the way back.

#include "app/ui/main_frame.h"
#include "base/frame_sizes.h"
#include "document/kro_doc.h"
#include "output/ui/full_screen_window.h"

namespace lumo {

void CMainFrame::CreateFullScreen() {
    m_fullScreen = new CKroFullScreenOutput(this);
    m_fullScreen->SetBufferControl(&m_buffers);
    m_fullScreen->SetLeaveHandler([this] { LeaveFullScreen(); });
    m_flow.SetFullScreenOutput(m_fullScreen);
}

bool CMainFrame::IsFullScreenShown() const {
    return m_fullScreen != nullptr && m_fullScreen->IsShown();
}

void CMainFrame::EnterPictureFullScreen() {
    if (m_shutDown || IsBusy() || IsFullScreenShown()) {
        return;
    }
    if (m_doc.GetImageState() == ImageState::None) {
        return;
    }
    const Image picture = m_buffers.GetCurrentStill();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return;
    }
    EnableUserInterface(false);
    m_liveBeforeFullScreen = IsLiveRunning();
    if (m_liveBeforeFullScreen) {
        StopLive();
    }
    SuspendExternalTrigger();
    Refresh(hint::kRoutes, true);
    m_fullScreen->ShowOn(screen());
    m_fullScreen->SetLeadPosition(picture.width(), picture.height());
    m_fullScreen->ShowBuffer(-1);
}

void CMainFrame::EnterLiveFullScreen() {
    if (m_shutDown || IsBusy() || IsFullScreenShown()) {
        return;
    }
    // Without a camera the screen would stay black behind the error; it is reported here.
    if (!m_initialised || !m_cameraReady) {
        ReportError(110, 6);
        return;
    }
    EnableUserInterface(false);
    StopLive();
    SuspendExternalTrigger();
    // From here the live buffer is made at the quick size and the route ends on the window. The
    // shading step picks its table for that size frame by frame, so no table is rebuilt.
    m_doc.m_highResLive = 1;
    Refresh(hint::kRoutes, true);
    m_fullScreen->ShowOn(screen());
    if (m_doc.m_Dir90 == 1) {
        m_fullScreen->SetLeadPosition(kQuickHeight, kQuickWidth);
    } else {
        m_fullScreen->SetLeadPosition(kQuickWidth, kQuickHeight);
    }
    StartLive();
    UpdateLiveChecks();
}

void CMainFrame::LeaveFullScreen() {
    if (!IsFullScreenShown()) {
        return;
    }
    if (m_doc.m_highResLive.load() == 1) {
        StopLive();
        m_doc.m_highResLive = 0;
        Refresh(hint::kRoutes, true);
        StartLive();
    } else if (m_liveBeforeFullScreen) {
        StartLive();
    }
    m_liveBeforeFullScreen = false;
    ResumeExternalTrigger();
    m_fullScreen->HideWindow();
    activateWindow();
    EnableUserInterface(true);
    UpdateLiveChecks();
}

// The trigger worker is stopped and joined before anything else changes, so no shot can start
// while the screen is taken; a trigger that fired meanwhile is read and dropped.
void CMainFrame::SuspendExternalTrigger() {
    if (m_doc.m_ExternalTrigger != 1) {
        return;
    }
    m_triggerSuspended = true;
    if (m_trigger.IsActive()) {
        ToggleExternalTrigger();
    }
    m_doc.m_ExternalTrigger = 0;
    m_camera.ReadExternalTrigger();
}

void CMainFrame::ResumeExternalTrigger() {
    if (!m_triggerSuspended) {
        return;
    }
    m_triggerSuspended = false;
    m_camera.ReadExternalTrigger();  // a trigger from the full-screen time takes no picture
    if (!m_trigger.IsActive()) {
        ToggleExternalTrigger();
    }
    m_doc.m_ExternalTrigger = 1;
}

}  // namespace lumo
