#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "flow/component.h"
#include "output/display_document.h"
#include "output/display_surface.h"
#include "output/display_view.h"
#include "output/frame_mailbox.h"
#include "output/scale_bar_placement.h"
#include "process/frame_histogram.h"
#include "process/histogram_worker.h"

namespace lumo {

// Error code of the display output.
inline constexpr int kDisplayErrorCode = 410;

// The main display (component 300) or the sub display (301). Execute runs on the route's
// thread: a live frame goes into the newest-frame mailbox and the pane is woken; a still
// picture becomes the current still and is handed to the pane. Everything the pane shows
// and every pointer action lives in the DisplayView, which only the UI thread touches.
//
// Wiring (main frame): create the output, a DisplayPane over View() and Mailbox(), then
// SetSurface(pane); SetBufferControl as for every component and AttachDisplayDocument; SetRefresh
// with the frame's broadcast and SetStatusText with the status bar.
class CKroDisplayOutput : public CKroImageOutput, public DisplayControl, private DisplayHost {
public:
    CKroDisplayOutput(bool subDisplay, bool largeLayout);

    void AttachDisplayDocument(DisplayDocument* document) {
        m_pDisplayDoc = document;
        SetErrorReport(document);
    }
    // The screen side; without one the view is driven directly (tests).
    void SetSurface(DisplaySurface* surface) { m_pSurface = surface; }
    // Broadcast of refresh hints (hint, stop and restart live around it).
    void SetRefresh(std::function<void(std::uint32_t, bool)> refresh) {
        m_refresh = std::move(refresh);
    }
    // Status bar pane 2.
    void SetStatusText(std::function<void(const std::string&)> status) {
        m_status = std::move(status);
    }

    DisplayView& View() { return m_view; }
    FrameMailbox& Mailbox() { return m_mailbox; }
    bool IsSubDisplay() const { return m_view.isSubDisplay(); }
    // While on, histograms of the live frames (those that arrive while the last one is still
    // being counted are skipped) and of every still shown, counted on a worker thread from a
    // copy; the UI takes the newest from Histograms(). With
    // clip marking on, the shown copy of a live frame has its clipped pixels marked (the frame
    // itself, which may be saved, is untouched).
    void SetHistogramOn(bool on) { m_histogramOn.store(on, std::memory_order_relaxed); }
    void SetClipMarking(bool on) { m_clipMarking.store(on, std::memory_order_relaxed); }
    HistogramMailbox& Histograms() { return m_histograms; }
    // Waits for the histogram being counted (tests).
    void WaitForHistogram() { m_histogramWorker.drain(); }

    // Any thread.
    int Execute(short buffer) override;
    void SetRole(int role) override;
    int GetRole() const { return m_role.load(); }
    void ResetView() override;
    void ResetZoom() override;
    void ShowCurrentStill() override;
    int StoreCurrentStill(short index) override;
    // Puts `picture` into slot `index` (shared, like a handle).
    int StoreImage(short index, const Image& picture);
    // Live roles: show the frozen live frame with the overlays.
    void ShowFrozenFrame();

    // UI thread.
    void OnUpdateHint(std::uint32_t hint) override;
    void ZoomIn();
    void ZoomOut();
    void FitToScreen();
    // Converts the last balance area chosen on the live display (black or white) into the
    // document's balance rectangle; 0 with the caution shown when it lies too low.
    int MakeWhitebalanceRect(int rectangleMode, int black);
    // Where the scale bar goes for the current picture (bar sizes in Fine pixels).
    ViewPoint PlaceScaleBar(int fineLength, int fineWidth, bool horizontal);
    ScaleBarPlacement& ScaleBar() { return m_scaleBar; }
    double StillScaleFactor() const;
    CaptureInfo StillCaptureInfo() const;

    // The document's settings as the display reads them.
    DisplaySettings ReadSettings() const;

private:
    int ExecuteLive(short buffer);
    int ExecuteStill(short buffer);

    // DisplayHost: the view's results go to the document.
    void storeShootPoint(ViewPoint camera) override;
    void storeFocusPosition(ViewPoint camera) override;
    void storeAeRect(const ViewRect& camera) override;
    void storeProfileRow(int row) override;
    void clearBalanceRect(bool black) override;
    void storeBalanceRect(bool black, const ViewRect& camera) override;
    void showCaution(const char* caption, const char* text) override;
    void setLiveAtBaseZoom(bool atBase) override;
    void requestRouteRebuild() override;
    void showStatus(const std::string& text) override;

    DisplayDocument* m_pDisplayDoc = nullptr;
    DisplayView m_view;
    FrameMailbox m_mailbox;
    DisplaySurface* m_pSurface = nullptr;
    std::function<void(std::uint32_t, bool)> m_refresh;
    std::function<void(const std::string&)> m_status;
    std::atomic<int> m_role{0};
    bool m_largeLayout;
    // Written by a still Execute on the capture thread, read on the UI thread.
    mutable std::mutex m_stillMutex;
    bool m_stillAfterExecute = false;
    double m_stillScale = 1.0;
    CaptureInfo m_captureInfo;
    ScaleBarPlacement m_scaleBar;
    std::atomic<bool> m_histogramOn{false};
    std::atomic<bool> m_clipMarking{false};
    HistogramMailbox m_histograms;
    HistogramWorker m_histogramWorker{m_histograms};
};

}  // namespace lumo
