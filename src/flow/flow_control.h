#pragma once

// The flow controller: owns the component table and the seven routes and runs them one step at
// a time over the buffer table. It takes no locks; the callers keep routes from overlapping
// (live view is stopped before any other route runs). While a camera or save step blocks, a
// small side thread keeps the progress window (50 ms polls, STOP turns into the document's
// abort) or the save animation (200 ms frames) going; both are joined before the step returns.
//
// How the main frame drives it:
//   start-up   SetBufferControl, SetProgressWindow, SetSaveWindow, AttachDocument (a
//              DocumentLink), SetFrame; SetInput/SetProcess/SetAnalysis/SetOutput for every
//              component, SetThumbnailView, SetFullScreenOutput; then BuildRoutes.
//   live       PrepareBuffer(GetLiveBufferIndex(), 1) and the camera input's PrimeCamera, then
//              a worker thread repeats RunLive() until its atomic stop flag is set, leaving the
//              loop (and reporting once) when the document has a pending error; joined on stop.
//   capture    an operation of the frame's operation controller: live stopped (joined),
//              PrepareBuffer(GetStillBufferIndex(), 0), RunCapture() on the controller's worker;
//              its end comes back to the UI thread as a queued call, which reports a pending
//              error. Refresh hints that arrive meanwhile are held until the route has ended.
//   save/balance   RunSave() / MeasureBalance(black) the same way.
//   open, retouch, print, SwapDisplays, LoadPreview, OnUpdateHint   on the UI thread, live
//              stopped first.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "document/document_host.h"
#include "flow/component.h"

namespace lumo {

class CKroBufferControl;
class CKroErrorControl;
class FlowDocument;
class ProgressWindow;
class SaveAnimationWindow;

// The camera input's balance measurements, as the flow controller calls them.
class BalanceMeasurer {
public:
    virtual ~BalanceMeasurer() = default;
    virtual unsigned long RunWhiteBalance() = 0;
    virtual unsigned long RunBlackBalance() = 0;
};

// What the flow controller asks of the main frame.
class FlowFrame {
public:
    virtual ~FlowFrame() = default;
    virtual void EnableUserInterface(bool enable) = 0;
    // Refresh broadcast of `hints`, stopping live view first when `stopLive` is set.
    virtual void Refresh(std::uint32_t hints, bool stopLive) = 0;
    // A message box with OK only; the route does not wait for it.
    virtual void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
};

namespace component_id {
inline constexpr ComponentId kEnd = -1;
inline constexpr ComponentId kCameraInput = 0;
inline constexpr ComponentId kFileInput = 1;
inline constexpr ComponentId kRetouch = 100;
inline constexpr ComponentId kResize = 101;
inline constexpr ComponentId kProfile = 102;
inline constexpr ComponentId kNoiseCut = 103;
inline constexpr ComponentId kColour = 104;
inline constexpr ComponentId kShading = 105;
inline constexpr ComponentId kFocus = 200;
inline constexpr ComponentId kAnalysisSpare = 201;
inline constexpr ComponentId kMainDisplay = 300;
inline constexpr ComponentId kSubDisplay = 301;
inline constexpr ComponentId kFileOutput = 302;
inline constexpr ComponentId kPrinterOutput = 303;
inline constexpr ComponentId kFullScreen = 305;
}  // namespace component_id

class CKroFlowControl {
public:
    static constexpr int kRouteCount = 7;
    static constexpr int kRouteLength = 10;
    enum Route : int {
        kCaptureRoute = 0,
        kLiveRoute = 1,
        kOpenRoute = 2,
        kRetouchRoute = 3,
        kSaveRoute = 4,
        kPrintRoute = 5,
    };

    CKroFlowControl();
    ~CKroFlowControl();
    CKroFlowControl(const CKroFlowControl&) = delete;
    CKroFlowControl& operator=(const CKroFlowControl&) = delete;

    // Registration (1 accepted, 0 refused for a wrong id or a null component).
    int SetInput(ComponentId id, CKroImageInput* component);
    int SetProcess(ComponentId id, CKroItoIProcess* component);
    int SetAnalysis(ComponentId id, CKroItoVProcess* component);
    int SetOutput(ComponentId id, CKroImageOutput* component);
    void SetFullScreenOutput(FullScreenControl* window) { m_pFullScreen = window; }
    void SetThumbnailView(PreviewControl* view) { m_pThumbnailView = view; }
    void SetBufferControl(CKroBufferControl* table) { m_pBufferControl = table; }
    void SetProgressWindow(ProgressWindow* window) { m_pProgressWindow = window; }
    void SetSaveWindow(SaveAnimationWindow* window) { m_pSaveWindow = window; }
    void SetErrorControl(CKroErrorControl* control) { m_pErrorControl = control; }
    void AttachDocument(FlowDocument* document) { m_pDocument = document; }
    void SetFrame(FlowFrame* frame) { m_pFrame = frame; }

    // Routes.
    int BuildRoutes();
    int SetRouteStep(int row, int step, ComponentId id);
    ComponentId GetRouteStep(int row, int step) const;
    void OnUpdateHint(std::uint32_t hint);

    int ExecuteRoute(int row);
    int RunCapture();
    int RunLive();
    int RunOpen();
    int RunRetouch();
    int RunSave();
    int RunPrint();

    int PrepareBuffer(short index, int live);
    short GetStillBufferIndex() const { return m_stillBuffer.load(); }
    short GetLiveBufferIndex() const { return m_liveBuffer.load(); }
    int SwapDisplays();
    // The display output that shows the still picture (the other one shows live).
    DisplayControl* StillDisplay() const;
    unsigned long MeasureBalance(int black);
    int LoadPreview(int slot);
    void RequestStop() { m_stopRequest.store(1); }
    bool IsStopRequested() const { return m_stopRequest.load() != 0; }

private:
    void SetDisplayRoles();
    // Shading and colour of the live buffer as one step; -1 when the two cannot be joined.
    int RunShadingWithColour();
    int CameraStep();
    int SaveStep();
    int RunStep(ComponentId id, bool liveRoute, int result, bool& finished);

    void StartProgressThread(int kind, int secondary);
    void StopProgressThread();
    void StartAnimationThread();
    void StopAnimationThread();
    void ProgressLoop(int kind, int secondary);
    void AnimationLoop();
    // Sleeps up to `ms` or until `stop` is set; true when stopped.
    bool WaitOrStop(const std::atomic<int>& stop, int ms);

    CKroBufferControl* m_pBufferControl = nullptr;
    CKroErrorControl* m_pErrorControl = nullptr;
    FlowDocument* m_pDocument = nullptr;
    FlowFrame* m_pFrame = nullptr;
    // Read by the route threads, exchanged by SwapDisplays on the UI thread.
    std::atomic<short> m_stillBuffer{2};
    std::atomic<short> m_liveBuffer{0};
    CKroImageInput* m_inputs[2] = {};
    CKroItoIProcess* m_processes[6] = {};
    CKroItoVProcess* m_analysis[2] = {};
    CKroImageOutput* m_outputs[4] = {};
    PreviewControl* m_pThumbnailView = nullptr;
    ComponentId m_routes[kRouteCount][kRouteLength];
    ProgressWindow* m_pProgressWindow = nullptr;
    SaveAnimationWindow* m_pSaveWindow = nullptr;

    std::atomic<int> m_progressRunning{0};
    std::atomic<int> m_progressStop{1};
    std::atomic<int> m_animationRunning{0};
    std::atomic<int> m_animationStop{1};
    std::thread m_progressThread;
    std::thread m_animationThread;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;

    DisplayControl* m_pMainDisplay = nullptr;
    DisplayControl* m_pSubDisplay = nullptr;
    FullScreenControl* m_pFullScreen = nullptr;
    std::atomic<int> m_stopRequest{0};
};

}  // namespace lumo
