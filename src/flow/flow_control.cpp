/*
 * Builds and runs the fixed routes of component ids that move an image through inputs, processes,
 * analysis and outputs over numbered buffers. BuildRoutes fills the route rows from the document's
 * RouteSettings, and the Run* entry points hand one row to ExecuteRoute, which sends each id to
 * RunStep until an end marker, a zero result or a stop request. Camera and save steps block inside
 * the component while a side thread updates the progress window or the save animation; both
 * threads share one mutex and condition variable for waking and are joined before the step
 * returns. The still and live buffer indices are atomics that SwapDisplays exchanges.
 */
#include "flow/flow_control.h"

#include <algorithm>
#include <chrono>

#include "document/error_table.h"
#include "document/picture_state.h"
#include "flow/buffer_control.h"
#include "flow/flow_document.h"
#include "flow/hints.h"
#include "flow/progress.h"

namespace lumo {

namespace id = component_id;

namespace {

// Poll interval of the progress side thread; the loop also wakes at once when its stop flag is
// set.
constexpr int kProgressPollMs = 50;
// Each save animation frame waits the 100 ms frame time and then the 200 ms period, so the text
// changes about every 300 ms unless stopped.
constexpr int kAnimationPeriodMs = 200;
constexpr int kAnimationFrameMs = 100;

// Appends ids to one route row, always leaving room for the end marker.
class RouteWriter {
public:
    // The whole row is set to kEnd first, so any slot not written by Add ends the route and a row
    // built earlier is fully overwritten.
    explicit RouteWriter(ComponentId (&row)[CKroFlowControl::kRouteLength]) : m_row(row) {
        std::fill(std::begin(m_row), std::end(m_row), id::kEnd);
    }
    void Add(ComponentId value) {
        // Only the first nine slots (kRouteLength - 1) take ids; further Adds are dropped, so slot
        // 9 stays kEnd.
        if (m_count < CKroFlowControl::kRouteLength - 1) {
            m_row[m_count++] = value;
        }
    }

private:
    // Writes go straight into the controller's route row; nothing is copied.
    ComponentId (&m_row)[CKroFlowControl::kRouteLength];
    int m_count = 0;
};

// Captured and CapturedSaved map to CapturedSaved, Loaded and LoadedSaved map to LoadedSaved, and
// any other state, such as kStateNone, is returned unchanged.
int SavedState(int state) {
    switch (state) {
        case FlowDocument::kStateCaptured:
        case FlowDocument::kStateCapturedSaved:
            return FlowDocument::kStateCapturedSaved;
        case FlowDocument::kStateLoaded:
        case FlowDocument::kStateLoadedSaved:
            return FlowDocument::kStateLoadedSaved;
        default:
            return state;
    }
}

}  // namespace

// Every route starts empty (all kEnd) until BuildRoutes or SetRouteStep writes it.
CKroFlowControl::CKroFlowControl() {
    for (auto& row : m_routes) {
        std::fill(std::begin(row), std::end(row), id::kEnd);
    }
}

// Both side threads are stopped and joined here, because destroying a joinable std::thread
// terminates the program.
CKroFlowControl::~CKroFlowControl() {
    StopProgressThread();
    StopAnimationThread();
}

// Only ids 0 and 1 are accepted, each stored at the same index; the steps use slot 0 as the camera
// and slot 1 as the file input.
int CKroFlowControl::SetInput(ComponentId cid, CKroImageInput* component) {
    if (component == nullptr || cid < 0 || cid > 1) {
        return 0;
    }
    m_inputs[cid] = component;
    return 1;
}

// Ids 100 to 105 map to slots 0 to 5, e.g. kColour 104 goes to slot 4.
int CKroFlowControl::SetProcess(ComponentId cid, CKroItoIProcess* component) {
    if (component == nullptr || cid < 100 || cid > 105) {
        return 0;
    }
    m_processes[cid - 100] = component;
    return 1;
}

// Ids 200 and 201 map to slots 0 and 1; among the steps, only kFocus reads a slot (slot 0).
int CKroFlowControl::SetAnalysis(ComponentId cid, CKroItoVProcess* component) {
    if (component == nullptr || cid < 200 || cid > 201) {
        return 0;
    }
    m_analysis[cid - 200] = component;
    return 1;
}

// Ids 300 to 303 map to slots 0 to 3; kFullScreen (305) lies outside this range and is set through
// SetFullScreenOutput.
int CKroFlowControl::SetOutput(ComponentId cid, CKroImageOutput* component) {
    if (component == nullptr || cid < 300 || cid > 303) {
        return 0;
    }
    m_outputs[cid - 300] = component;
    return 1;
}

// Any id may be written at any step, including over the kEnd marker; a later BuildRoutes
// overwrites the six rows it builds.
int CKroFlowControl::SetRouteStep(int row, int step, ComponentId cid) {
    if (row < 0 || row >= kRouteCount || step < 0 || step >= kRouteLength) {
        return 0;
    }
    m_routes[row][step] = cid;
    return 1;
}

// An out-of-range position reads as kEnd, like an unused slot.
ComponentId CKroFlowControl::GetRouteStep(int row, int step) const {
    if (row < 0 || row >= kRouteCount || step < 0 || step >= kRouteLength) {
        return id::kEnd;
    }
    return m_routes[row][step];
}

// Only the routes hint triggers a rebuild; other bits are ignored.
void CKroFlowControl::OnUpdateHint(std::uint32_t hint) {
    if (hint == hint::kRoutes) {
        BuildRoutes();
    }
}

// Rebuilds rows 0 to 5 from the current RouteSettings; row 6 keeps whatever the constructor or
// SetRouteStep left there.
int CKroFlowControl::BuildRoutes() {
    // The display copies are taken first so that the roles set while building the live route
    // reach the panes on the very first build too.
    m_pMainDisplay = dynamic_cast<DisplayControl*>(m_outputs[0]);
    // A null result here, for an unset slot or an output that is not a DisplayControl, is checked
    // by SetDisplayRoles, by StillDisplay's callers and by SwapDisplays.
    m_pSubDisplay = dynamic_cast<DisplayControl*>(m_outputs[1]);
    // Without a document the routes keep their previous contents, yet the call still reports 1.
    if (m_pDocument == nullptr) {
        return 1;
    }
    const RouteSettings s = m_pDocument->GetRouteSettings();
    // liveWindowLeft 1 puts live on the main display (300) and the still on the sub display (301);
    // any other value swaps them.
    const ComponentId liveDisplay = s.liveWindowLeft == 1 ? id::kMainDisplay : id::kSubDisplay;
    const ComponentId stillDisplay = s.liveWindowLeft == 1 ? id::kSubDisplay : id::kMainDisplay;
    // While a white or black area is being selected, the live route skips focus, shading, colour
    // and profile.
    const bool selecting = s.whiteAreaSelecting != 0 || s.blackAreaSelecting != 0;

    // Example: with shading and RGB on, resize off, auto save on and live on the left, the capture
    // row becomes camera, shading, colour, sub display, file output, then kEnd.
    RouteWriter capture(m_routes[kCaptureRoute]);
    capture.Add(id::kCameraInput);
    if (s.shadingOption == 1) {
        capture.Add(id::kShading);
    }
    if (s.rgbOption == 1) {
        capture.Add(id::kColour);
    }
    if (s.resizeSave == 1) {
        capture.Add(id::kResize);
    }
    capture.Add(stillDisplay);
    if (s.autoSave == 1) {
        capture.Add(id::kFileOutput);
    }

    RouteWriter live(m_routes[kLiveRoute]);
    live.Add(id::kCameraInput);
    if (s.focusTargetState == 1 && !selecting) {
        live.Add(id::kFocus);
    }
    // Live shading also needs the capture shading option, not just shadingLive.
    if (s.shadingLive == 1 && s.shadingOption == 1 && !selecting) {
        live.Add(id::kShading);
    }
    if (s.rgbLive == 1 && !selecting) {
        live.Add(id::kColour);
    }
    // High-resolution live sends frames to the full-screen output instead of a pane and leaves the
    // display roles untouched.
    if (s.highResolutionLive != 0) {
        live.Add(id::kFullScreen);
    } else {
        // Profile runs only at base zoom and outside area selection.
        if (s.imageProfileState == 1 && !selecting && s.liveAtBaseZoom == 1) {
            live.Add(id::kProfile);
        }
        live.Add(liveDisplay);
        SetDisplayRoles();
    }

    RouteWriter open(m_routes[kOpenRoute]);
    open.Add(id::kFileInput);
    open.Add(stillDisplay);

    // Retouch works on the still buffer, because ExecuteRoute treats only the live row as live.
    RouteWriter retouch(m_routes[kRetouchRoute]);
    retouch.Add(id::kRetouch);
    retouch.Add(stillDisplay);

    // The save and print rows each hold a single output; the save row reaches SaveStep through
    // kFileOutput.
    RouteWriter save(m_routes[kSaveRoute]);
    save.Add(id::kFileOutput);

    RouteWriter print(m_routes[kPrintRoute]);
    print.Add(id::kPrinterOutput);
    return 1;
}

// Each pane's role follows the document's live side; without a document both panes take the
// live-on-the-right roles (StillOnMain, LiveOnSub).
void CKroFlowControl::SetDisplayRoles() {
    const bool liveLeft = m_pDocument != nullptr && m_pDocument->GetLiveWindowLeft() == 1;
    if (m_pMainDisplay != nullptr) {
        m_pMainDisplay->SetRole(liveLeft ? kLiveOnMain : kStillOnMain);
    }
    if (m_pSubDisplay != nullptr) {
        m_pSubDisplay->SetRole(liveLeft ? kStillOnSub : kLiveOnSub);
    }
}

// Gives the sub display when live is on the left, else the main display; the result is null if
// that pane was not a DisplayControl at the last BuildRoutes.
DisplayControl* CKroFlowControl::StillDisplay() const {
    const bool liveLeft = m_pDocument != nullptr && m_pDocument->GetLiveWindowLeft() == 1;
    return liveLeft ? m_pSubDisplay : m_pMainDisplay;
}

// Returns 1 when the last executed step gave a nonzero result; an out-of-range row returns 0
// without running anything.
int CKroFlowControl::ExecuteRoute(int row) {
    if (row < 0 || row >= kRouteCount) {
        return 0;
    }
    const bool liveRoute = row == kLiveRoute;
    int result = 0;
    bool finished = false;
    // Steps run in order until a step returns 0, a kEnd or unknown id sets finished, a stop is
    // requested, or all kRouteLength slots are used.
    for (int step = 0; step < kRouteLength; ++step) {
        // Live frames take shading and colour in one sweep when the two follow each other.
        if (liveRoute && step + 1 < kRouteLength && m_routes[row][step] == id::kShading &&
            m_routes[row][step + 1] == id::kColour) {
            // Example: for the live row camera, shading, colour, display, the fused call at step 1
            // covers steps 1 and 2, and the loop resumes at step 3. A -1 (either component unset)
            // falls back to running shading alone here and colour at the next step.
            const int fused = RunShadingWithColour();
            if (fused >= 0) {
                result = fused;
                ++step;
                if (result == 0 || m_stopRequest.load() == 1) {
                    break;
                }
                continue;
            }
        }
        // The previous result is passed in so that pass-through steps (full screen, noise cut,
        // end) can hand it on unchanged.
        result = RunStep(m_routes[row][step], liveRoute, result, finished);
        if (result == 0 || finished || m_stopRequest.load() == 1) {
            break;
        }
    }
    // The stop flag is cleared after the loop on every path, so one stop request ends at most one
    // route.
    m_stopRequest.store(0);
    return result != 0 ? 1 : 0;
}

int CKroFlowControl::RunStep(ComponentId cid, bool liveRoute, int result, bool& finished) {
    // Both indices are read once per step, so a SwapDisplays during the step does not change the
    // buffer this step uses.
    const short live = m_liveBuffer.load();
    const short still = m_stillBuffer.load();
    const short buffer = liveRoute ? live : still;
    switch (cid) {
        case id::kCameraInput:
            // Outside the live route the camera step is a full shot with progress handling; in
            // live it grabs straight into the live buffer.
            if (!liveRoute) {
                return CameraStep();
            }
            if (m_pDocument != nullptr) {
                m_pDocument->SetLiveGrab(1);
            }
            return m_inputs[0] != nullptr ? m_inputs[0]->Execute(live) : 0;
        case id::kFileInput: {
            const int answer = m_inputs[1] != nullptr ? m_inputs[1]->Execute(still) : 0;
            // Only a successful load marks the picture as loaded.
            if (answer == 1 && m_pDocument != nullptr) {
                m_pDocument->SetImageState(FlowDocument::kStateLoaded);
            }
            return answer;
        }
        case id::kRetouch:
        case id::kResize:
        case id::kColour:
        case id::kShading: {
            // Resizing is not saving: the picture keeps its state until the file is written.
            CKroItoIProcess* process = m_processes[cid - 100];
            // Processes run in place, with the same buffer as source and destination.
            return process != nullptr ? process->Execute(buffer, buffer) : 0;
        }
        case id::kProfile:
            // Profile and focus always use the live buffer, whatever route they appear in.
            return m_processes[2] != nullptr ? m_processes[2]->Execute(live, live) : 0;
        case id::kNoiseCut:
            // Noise cut runs no component; the step passes the previous result on.
            return result;
        case id::kFocus:
            return m_analysis[0] != nullptr ? m_analysis[0]->Execute(live, live) : 0;
        case id::kMainDisplay:
        case id::kSubDisplay: {
            // kMainDisplay and kSubDisplay map to output slots 0 and 1.
            CKroImageOutput* display = m_outputs[cid - 300];
            return display != nullptr ? display->Execute(buffer) : 0;
        }
        case id::kFileOutput:
            return SaveStep();
        case id::kPrinterOutput:
            return m_outputs[3] != nullptr ? m_outputs[3]->Execute(still) : 0;
        // Full screen reports no result of its own; the previous step's result carries on.
        case id::kFullScreen:
            if (m_pFullScreen != nullptr) {
                m_pFullScreen->ShowBuffer(live);
            }
            return result;
        default:
            // kEnd and any unlisted id end the route and keep the previous result.
            finished = true;
            return result;
    }
}

// Gives -1 when either component is unset; otherwise it gives whatever shading's ExecuteWithNext
// returns for the live buffer with colour as the next process.
int CKroFlowControl::RunShadingWithColour() {
    CKroItoIProcess* shading = m_processes[id::kShading - 100];
    CKroItoIProcess* colour = m_processes[id::kColour - 100];
    if (shading == nullptr || colour == nullptr) {
        return -1;
    }
    return shading->ExecuteWithNext(m_liveBuffer.load(), *colour);
}

int CKroFlowControl::CameraStep() {
    CKroImageInput* camera = m_inputs[0];
    int result = 0;
    // During a time lapse the shot is taken without a progress window and without a change of
    // picture state.
    if (m_pDocument != nullptr && m_pDocument->IsTimeLapseRunning()) {
        m_pDocument->SetLiveGrab(0);
        result = camera != nullptr ? camera->Execute(m_stillBuffer) : 0;
    } else {
        // A flag still at 2 from a balance measurement must not dress a shot as a balance.
        const int kind = m_pDocument != nullptr && m_pDocument->GetFullSizeFlag() == 1
                             ? kProgressAssembling
                             : kProgressExposure;
        if (m_pProgressWindow != nullptr) {
            // The first text uses the exposure wording even for an assembling shot; the polls that
            // follow switch to the kind's own text.
            m_pProgressWindow->Prepare(ProgressTitle(kind, 0), ProgressFirstText(kind, 0));
            m_pProgressWindow->Show();
        }
        // The progress thread starts before the blocking Execute and is joined right after it, so
        // its polls cover the time Execute blocks.
        StartProgressThread(kind, 0);
        if (m_pDocument != nullptr) {
            m_pDocument->SetLiveGrab(0);
        }
        result = camera != nullptr ? camera->Execute(m_stillBuffer) : 0;
        StopProgressThread();
        if (m_pProgressWindow != nullptr) {
            m_pProgressWindow->Hide();
        }
        // Only a successful shot outside a time lapse sets the state to captured here.
        if (result == 1 && m_pDocument != nullptr) {
            m_pDocument->SetImageState(FlowDocument::kStateCaptured);
        }
    }
    if (m_pDocument != nullptr) {
        // Both branches record the result in the document.
        m_pDocument->SetLastResult(result);
    }
    return result;
}

int CKroFlowControl::SaveStep() {
    CKroImageOutput* fileOutput = m_outputs[2];
    int result = 0;
    // In a time lapse the state goes to captured before writing and to captured-saved only if the
    // write succeeds, so a failed write leaves it at captured.
    if (m_pDocument != nullptr && m_pDocument->IsTimeLapseRunning()) {
        m_pDocument->SetImageState(FlowDocument::kStateCaptured);
        result = fileOutput != nullptr ? fileOutput->Execute(m_stillBuffer) : 0;
        if (result == 1) {
            m_pDocument->SetImageState(FlowDocument::kStateCapturedSaved);
        }
    } else {
        if (m_pSaveWindow != nullptr) {
            m_pSaveWindow->Show();
        }
        // The animation runs while Execute blocks; it is stopped after the state update and before
        // the window is hidden.
        StartAnimationThread();
        result = fileOutput != nullptr ? fileOutput->Execute(m_stillBuffer) : 0;
        // Only a written file makes the picture saved.
        if (result == 1 && m_pDocument != nullptr) {
            // Example: a loaded picture (3) becomes loaded-saved (4), and a captured one (1)
            // becomes captured-saved (2).
            m_pDocument->SetImageState(SavedState(m_pDocument->GetImageState()));
        }
        StopAnimationThread();
        if (m_pSaveWindow != nullptr) {
            m_pSaveWindow->Hide();
        }
    }
    if (m_pDocument != nullptr) {
        m_pDocument->SetLastResult(result);
    }
    return result;
}

// On failure the route's 0 is returned and the display roles and view are left as they were.
int CKroFlowControl::RunCapture() {
    if (ExecuteRoute(kCaptureRoute) == 0) {
        return 0;
    }
    if (m_pProgressWindow != nullptr) {
        m_pProgressWindow->Hide();
    }
    SetDisplayRoles();
    // The still pane's view is reset for the new shot.
    if (DisplayControl* still = StillDisplay()) {
        still->ResetView();
    }
    return 1;
}

int CKroFlowControl::RunLive() {
    const int result = ExecuteRoute(kLiveRoute);
    // Display roles are reapplied after each live frame, whatever its result.
    SetDisplayRoles();
    return result;
}

int CKroFlowControl::RunOpen() {
    const int result = ExecuteRoute(kOpenRoute);
    SetDisplayRoles();
    // The still pane is reset and redrawn even when loading failed.
    if (DisplayControl* still = StillDisplay()) {
        still->ResetView();
        still->ShowCurrentStill();
    }
    return result;
}

int CKroFlowControl::RunRetouch() {
    const int result = ExecuteRoute(kRetouchRoute);
    if (DisplayControl* still = StillDisplay()) {
        still->ShowCurrentStill();
    }
    return result;
}

int CKroFlowControl::RunSave() {
    return ExecuteRoute(kSaveRoute);
}

int CKroFlowControl::RunPrint() {
    return ExecuteRoute(kPrintRoute);
}

// live = 1 sizes the buffer from the live size and any other value from the shot size; both sizes
// come unrotated, and the rotation flag is passed separately.
int CKroFlowControl::PrepareBuffer(short index, int live) {
    int width = 0;
    int height = 0;
    bool rotated = false;
    if (m_pDocument != nullptr) {
        if (live == 1) {
            m_pDocument->GetLiveSize(width, height);
        } else {
            m_pDocument->GetShotSize(width, height);
        }
        rotated = m_pDocument->IsDir90();
    }
    // Without a document the buffer is requested at 0 by 0. A missing buffer table counts as a
    // failed creation and leaves the memory error pending for the caller to report.
    if (m_pBufferControl == nullptr ||
        m_pBufferControl->CreateBuffer(index, width, height, rotated) ==
            CKroBufferControl::kCreateFailed) {
        if (m_pDocument != nullptr) {
            m_pDocument->SetPendingError(kMemoryErrorCode, kMemoryErrorSubCode);
        }
        return 0;
    }
    return 1;
}

int CKroFlowControl::SwapDisplays() {
    if (m_pDocument != nullptr) {
        m_pDocument->ClearPendingError();
    }
    if (m_pFrame != nullptr) {
        m_pFrame->EnableUserInterface(false);
    }
    const bool liveLeft = m_pDocument != nullptr && m_pDocument->GetLiveWindowLeft() == 1;
    if (m_pMainDisplay != nullptr) {
        m_pMainDisplay->StoreCurrentStill(liveLeft ? m_stillBuffer.load() : m_liveBuffer.load());
    }
    if (m_pSubDisplay != nullptr) {
        m_pSubDisplay->StoreCurrentStill(liveLeft ? m_liveBuffer.load() : m_stillBuffer.load());
    }
    // Example: still 2 and live 0 become still 0 and live 2.
    const short formerStill = m_stillBuffer.load();
    m_stillBuffer.store(m_liveBuffer.load());
    m_liveBuffer.store(formerStill);
    // Each slot gets its own pixels: the next live frame is written into the live buffer in
    // place and must not reach the still picture.
    if (m_pBufferControl != nullptr) {
        const Image still = m_pBufferControl->GetCurrentStill();
        for (short index : {m_stillBuffer.load(), m_liveBuffer.load()}) {
            // Null images are skipped; only buffers that share pixels with the current still are
            // cloned.
            const Image held = m_pBufferControl->Fetch(index);
            if (!held.isNull() && held.sharesPixelsWith(still)) {
                m_pBufferControl->StoreBuffer(index, held.clone());
            }
        }
    }
    SetDisplayRoles();
    // Zoom is reset on both panes, since each now shows the other buffer.
    for (DisplayControl* display : {m_pMainDisplay, m_pSubDisplay}) {
        if (display != nullptr) {
            display->ResetZoom();
        }
    }
    // Routes are rebuilt so that each row's display ids follow the document's current live side.
    BuildRoutes();
    if (m_pDocument != nullptr) {
        m_pDocument->ClearWhiteBalanceRect();
    }
    if (m_pFrame != nullptr) {
        // Both refreshes ask the frame to stop live view first.
        m_pFrame->Refresh(hint::kLiveDisplay, true);
        m_pFrame->Refresh(hint::kStillDisplay, true);
    }
    return 1;
}

unsigned long CKroFlowControl::MeasureBalance(int black) {
    // black = 1 selects the black balance, and any other value selects the white one.
    const int secondary = black == 1 ? 1 : 0;
    if (m_pProgressWindow != nullptr) {
        m_pProgressWindow->Prepare(ProgressTitle(kProgressBalance, secondary),
                                   ProgressFirstText(kProgressBalance, secondary));
    }
    if (m_pDocument != nullptr) {
        // The full-size flag is set to 2 for the measurement; CameraStep later treats 2 like a
        // Quick shot, not as assembling.
        m_pDocument->SetFullSizeFlag(2);
    }
    if (m_pProgressWindow != nullptr) {
        m_pProgressWindow->Show();
    }
    StartProgressThread(kProgressBalance, secondary);
    // A camera input that is not a BalanceMeasurer yields 0, which is reported the same way as a
    // failed measurement.
    auto* camera = dynamic_cast<BalanceMeasurer*>(m_inputs[0]);
    unsigned long answer = 0;
    if (camera != nullptr) {
        answer = secondary == 1 ? camera->RunBlackBalance() : camera->RunWhiteBalance();
    }
    if (answer == 0 && m_pFrame != nullptr) {
        // The message is raised while the progress thread is still running; the thread is joined
        // afterwards.
        m_pFrame->ShowMessage(secondary == 1 ? "BlackBalance failed" : "WhiteBalance failed",
                              kCaptionBase, MessageIcon::Information);
    }
    StopProgressThread();
    if (m_pProgressWindow != nullptr) {
        m_pProgressWindow->Hide();
    }
    return answer;
}

int CKroFlowControl::LoadPreview(int slot) {
    // Preview slots start at buffer 3, so slot 0 loads into buffer 3 and slot 2 into buffer 5,
    // provided IsValidIndex accepts the index.
    const int buffer = slot + 3;
    if (slot < 0 || !CKroBufferControl::IsValidIndex(static_cast<short>(buffer)) ||
        m_inputs[1] == nullptr) {
        return 0;
    }
    // The thumbnail is updated only after a successful load.
    if (m_inputs[1]->Execute(static_cast<short>(buffer)) == 0) {
        return 0;
    }
    if (m_pThumbnailView != nullptr) {
        m_pThumbnailView->ShowPreview(static_cast<short>(buffer), slot);
    }
    return 1;
}

// The predicate is checked under m_wakeMutex and again after each wake, so spurious wakes are
// absorbed; the result is true whenever stop is 1 at the end, even after a full timeout.
bool CKroFlowControl::WaitOrStop(const std::atomic<int>& stop, int ms) {
    std::unique_lock lock(m_wakeMutex);
    return m_wake.wait_for(lock, std::chrono::milliseconds(ms),
                           [&stop] { return stop.load() == 1; });
}

void CKroFlowControl::StartProgressThread(int kind, int secondary) {
    // Any running progress thread is joined first, because assigning to a joinable std::thread
    // terminates the program.
    StopProgressThread();
    // The flag must be cleared before the thread starts, or its first wait would return at once.
    m_progressStop.store(0);
    m_progressThread = std::thread([this, kind, secondary] { ProgressLoop(kind, secondary); });
}

void CKroFlowControl::StopProgressThread() {
    {
        // The flag is set under the mutex the waiter holds while checking it, so the notify cannot
        // fall between the waiter's check and its wait.
        std::lock_guard lock(m_wakeMutex);
        m_progressStop.store(1);
    }
    m_wake.notify_all();
    // With no thread running, this only leaves the stop flag at 1.
    if (m_progressThread.joinable()) {
        m_progressThread.join();
    }
}

void CKroFlowControl::ProgressLoop(int kind, int secondary) {
    m_progressRunning.store(1);
    // The body runs at least once and then every 50 ms until stopped.
    do {
        if (m_pProgressWindow != nullptr) {
            // While STOP stays pressed, the abort is sent again on every poll.
            if (m_pProgressWindow->IsStopPressed()) {
                m_pProgressWindow->SetText(kProgressTerminating);
                if (m_pDocument != nullptr) {
                    m_pDocument->Abort(1);
                }
            } else {
                const int percent =
                    m_pDocument != nullptr ? m_pDocument->GetProgressPercent(kind, secondary) : 0;
                m_pProgressWindow->SetProgress(percent, ProgressText(kind, secondary, percent));
            }
        }
    } while (!WaitOrStop(m_progressStop, kProgressPollMs));
    m_progressRunning.store(0);
}

void CKroFlowControl::StartAnimationThread() {
    StopAnimationThread();
    m_animationStop.store(0);
    // Same order as the progress thread: join any old thread, clear the flag, then start.
    m_animationThread = std::thread([this] { AnimationLoop(); });
}

void CKroFlowControl::StopAnimationThread() {
    {
        std::lock_guard lock(m_wakeMutex);
        m_animationStop.store(1);
    }
    m_wake.notify_all();
    if (m_animationThread.joinable()) {
        m_animationThread.join();
    }
}

void CKroFlowControl::AnimationLoop() {
    m_animationRunning.store(1);
    int frame = 0;
    do {
        // frame cycles 0, 1, 2, 3 and then back to 0.
        if (frame == 4) {
            frame = 0;
        }
        if (m_pSaveWindow != nullptr) {
            m_pSaveWindow->SetText(SaveFrameText(frame));
        }
        ++frame;
        // A stop during the frame wait leaves the loop at once, without the period wait.
        if (WaitOrStop(m_animationStop, kAnimationFrameMs)) {
            break;
        }
    } while (!WaitOrStop(m_animationStop, kAnimationPeriodMs));
    m_animationRunning.store(0);
}

}  // namespace lumo
