/*
 * Runs the display component. Execute picks the live or still path from the current role: live
 * frames go into the mailbox, as a clip-marked copy when marking is on, and wake the surface;
 * stills are cloned into the buffer table's current still and shown, and their scale and capture
 * info are kept under a mutex for the UI thread. Showing, role changes and resets go to the
 * DisplaySurface when one is set and otherwise straight to the DisplayView. The DisplayHost
 * callbacks forward the view's pointer results to the attached document, most doing nothing while
 * none is attached.
 */
#include "output/display_output.h"

#include <algorithm>

#include "flow/buffer_control.h"
#include "flow/hints.h"
#include "output/balance_rect.h"

namespace lumo {

namespace {

// Field-by-field conversion of view coordinates into the document's rectangle type, keeping left,
// top, right, bottom.
RectL toRectL(const ViewRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

// The view's host is this object, so its pointer results come back through the private DisplayHost
// overrides below.
CKroDisplayOutput::CKroDisplayOutput(bool subDisplay, bool largeLayout)
    : m_view(subDisplay), m_largeLayout(largeLayout) {
    m_view.setHost(this);
}

int CKroDisplayOutput::Execute(short buffer) {
    // Roles at or above kLiveOnMain take the live path, lower ones the still path; the role is
    // read once per call.
    return m_role.load() >= kLiveOnMain ? ExecuteLive(buffer) : ExecuteStill(buffer);
}

int CKroDisplayOutput::ExecuteLive(short buffer) {
    const Image frame = TakeBuffer(buffer);
    if (frame.isNull()) {
        // A null buffer is reported as display error 1 and nothing is shown or given back.
        return Fail(kDisplayErrorCode, 1);
    }
    // The pixels are copied into the mailbox's own buffer, so the route may reuse the slot at
    // once; the overlays are painted over the shown copy, never into the frame.
    bool wake = false;
    // The frame is copied into the mailbox's write buffer with clipped pixels marked, then
    // published; a null write buffer skips this frame without an error.
    if (m_clipMarking.load(std::memory_order_relaxed)) {
        Image& shown = m_mailbox.writeBuffer(frame.width(), frame.height(), frame.format());
        if (!shown.isNull()) {
            copyMarkingClipped(frame, shown);
            wake = m_mailbox.publish();
        }
    } else {
        wake = m_mailbox.post(frame);
    }
    // The surface is woken only when post or publish returns true.
    if (wake && m_pSurface) {
        m_pSurface->liveFrameReady();
    }
    if (m_histogramOn.load(std::memory_order_relaxed)) {
        // The histogram gets the original frame, not the marked copy, so it counts unmarked
        // pixels.
        m_histogramWorker.offer(frame);
    }
    GiveBackBuffer(buffer, frame);
    return 1;
}

int CKroDisplayOutput::ExecuteStill(short buffer) {
    const Image picture = TakeBuffer(buffer);
    if (picture.isNull()) {
        return Fail(kDisplayErrorCode, 1);
    }
    // The current still is a copy: later routes may work on the slot in place.
    const Image copy = picture.clone();
    // A failed clone still gives the slot back before the error is reported, unlike the
    // null-buffer case.
    if (copy.isNull()) {
        GiveBackBuffer(buffer, picture);
        return Fail(kDisplayErrorCode, 1);
    }
    if (CKroBufferControl* table = GetBufferControl()) {
        // Without a buffer table the still is shown but not kept as the current still.
        table->SetCurrentStill(copy);
    }
    if (m_histogramOn.load(std::memory_order_relaxed)) {
        m_histogramWorker.offer(copy, true);  // a still is never skipped
    }
    if (m_pSurface) {
        m_pSurface->showStill(copy, true);
    } else {
        m_view.setStillImage(copy);
        // Without a surface the view is also reset after taking the still.
        m_view.resetView();
    }
    GiveBackBuffer(buffer, picture);
    // Taken only after the slot is returned; it guards the scale, capture info and the
    // after-execute flag that PlaceScaleBar reads and clears on the UI thread.
    std::lock_guard<std::mutex> lock(m_stillMutex);
    // Without a document the previous scale and capture info stay, but the after-execute flag is
    // still set.
    if (m_pDisplayDoc != nullptr) {
        const ShownStill shown = m_pDisplayDoc->RecordShownStill(picture.width(), picture.height());
        m_stillScale = shown.scale;
        m_captureInfo = shown.capture;
    }
    m_stillAfterExecute = true;
    return 1;
}

void CKroDisplayOutput::SetRole(int role) {
    // Out-of-range roles and the current role return early; exchange stores the new role and
    // yields the old one in one step, so the screen side is told only on a real change.
    if (role < kStillOnMain || role > kLiveOnSub || m_role.exchange(role) == role) {
        return;
    }
    if (m_pSurface) {
        m_pSurface->setRole(role);
    } else {
        m_view.setRole(role);
    }
}

void CKroDisplayOutput::ResetView() {
    if (m_pSurface) {
        m_pSurface->resetView();
    } else {
        m_view.resetView();
    }
}

void CKroDisplayOutput::ResetZoom() {
    ResetView();
}

void CKroDisplayOutput::ShowCurrentStill() {
    CKroBufferControl* table = GetBufferControl();
    if (!table) {
        return;
    }
    const Image still = table->GetCurrentStill();
    if (m_pSurface) {
        m_pSurface->showStill(still, false);
    } else {
        m_view.setStillImage(still);
    }
}

int CKroDisplayOutput::StoreCurrentStill(short index) {
    CKroBufferControl* table = GetBufferControl();
    if (!table) {
        return 0;
    }
    // A copy: the slot becomes a working buffer of its own (a live buffer is filled in place).
    const Image copy = table->GetCurrentStill().clone();
    // Only a result of exactly 1 counts as stored; the pane is updated only then.
    if (table->StoreBuffer(index, copy) != 1) {
        return 0;
    }
    // The pane shows it too, whichever role it takes next: as its still picture, and as the
    // live picture until the next frame (live view is stopped, so this is the only producer).
    if (m_pSurface) {
        m_pSurface->showStill(copy, false);
    } else {
        m_view.setStillImage(copy);
    }
    // Posting the copy lets a live role show the stored picture until the next frame arrives.
    if (m_mailbox.post(copy) && m_pSurface) {
        m_pSurface->liveFrameReady();
    }
    return 1;
}

int CKroDisplayOutput::StoreImage(short index, const Image& picture) {
    CKroBufferControl* table = GetBufferControl();
    return table ? table->StoreBuffer(index, picture) : 0;
}

void CKroDisplayOutput::ShowFrozenFrame() {
    CKroBufferControl* table = GetBufferControl();
    // Still roles return at once; live roles are those at or above kLiveOnMain.
    if (!table || m_role.load() < kLiveOnMain) {
        return;
    }
    // Only while live view is off, so the mailbox still has one producer at a time.
    if (m_mailbox.post(table->GetFrozenFrame()) && m_pSurface) {
        m_pSurface->liveFrameReady();
    } else if (m_pSurface) {
        m_pSurface->refresh();
    }
}

DisplaySettings CKroDisplayOutput::ReadSettings() const {
    DisplaySettings s;
    if (m_pDisplayDoc != nullptr) {
        s = m_pDisplayDoc->ReadDisplaySettings();
    }
    // Filled in last because the document does not supply the layout; without a document every
    // other field keeps its DisplaySettings default.
    s.largeLayout = m_largeLayout;
    return s;
}

void CKroDisplayOutput::OnUpdateHint(std::uint32_t hint) {
    // Only the live and still display hints re-read the settings; every other hint is ignored.
    if (hint != hint::kLiveDisplay && hint != hint::kStillDisplay) {
        return;
    }
    m_view.applySettings(ReadSettings());
    if (m_pSurface) {
        m_pSurface->refresh();
    }
}

void CKroDisplayOutput::ZoomIn() {
    m_view.zoomIn();
    if (m_pSurface) {
        m_pSurface->refresh();
    }
}

void CKroDisplayOutput::ZoomOut() {
    m_view.zoomOut();
    if (m_pSurface) {
        m_pSurface->refresh();
    }
}

void CKroDisplayOutput::FitToScreen() {
    m_view.fitToScreen();
    if (m_pSurface) {
        m_pSurface->refresh();
    }
}

int CKroDisplayOutput::MakeWhitebalanceRect(int rectangleMode, int black) {
    // Only live roles have a balance area to convert; still roles return 0 without a caution.
    if (m_role.load() < kLiveOnMain) {
        return 0;
    }
    // Only the value 1 selects black or the rectangle mode; any other value means white or the
    // other mode.
    const BalanceRectResult r = makeBalanceRect(m_view.balanceArea(black == 1), rectangleMode == 1,
                                                m_view.settings().rotateMode);
    if (!r.ok) {
        showCaution(kBalanceCautionCaption, r.message);
        return 0;
    }
    storeBalanceRect(black == 1, r.rect);
    return 1;
}

ViewPoint CKroDisplayOutput::PlaceScaleBar(int fineLength, int fineWidth, bool horizontal) {
    const bool live = m_view.isLiveRole();
    ScaleBarPlacement::Build b;
    // Without a document the default Build and an exposure mode of 5 are used.
    int exposureMode = 5;
    if (m_pDisplayDoc != nullptr) {
        b = m_pDisplayDoc->ScaleBarInputs();
        exposureMode = m_pDisplayDoc->ShootExposureMode();
    }
    b.live = live;
    double stillScale = 1.0;
    {
        std::lock_guard<std::mutex> lock(m_stillMutex);
        // Read and cleared in one locked step, so only the first placement after a still Execute
        // sees it as true.
        b.afterStillExecute = m_stillAfterExecute;
        m_stillAfterExecute = false;
        stillScale = m_stillScale;
    }
    const ScaleBarSize size =
        scaleBarSize(fineLength, fineWidth, live, b.resizeSave, stillScale, exposureMode);
    const ViewGeometry& g = m_view.geometry();
    // The still picture is laid out whole; the live one by the part shown.
    const ViewRectF source = live ? g.visibleSource()
                                  : ViewRectF{0, 0, static_cast<double>(g.imageWidth()),
                                              static_cast<double>(g.imageHeight())};
    return m_scaleBar.rebuild(b, scaleBarDefaultPosition(size, horizontal, source));
}

double CKroDisplayOutput::StillScaleFactor() const {
    // Locked because ExecuteStill writes these values from the route's thread.
    std::lock_guard<std::mutex> lock(m_stillMutex);
    return m_stillScale;
}

CaptureInfo CKroDisplayOutput::StillCaptureInfo() const {
    std::lock_guard<std::mutex> lock(m_stillMutex);
    return m_captureInfo;
}

void CKroDisplayOutput::storeShootPoint(ViewPoint camera) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->SetTrimCenter(camera.x, camera.y);
    }
}

void CKroDisplayOutput::storeFocusPosition(ViewPoint camera) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->SetFocusMarkPosition(camera.x, camera.y);
    }
}

void CKroDisplayOutput::storeAeRect(const ViewRect& camera) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->SetAeRect(toRectL(camera));
    }
}

void CKroDisplayOutput::storeProfileRow(int row) {
    if (m_pDisplayDoc != nullptr) {
        // Narrowed to the document's 16-bit row type.
        m_pDisplayDoc->SetProfileRow(static_cast<std::int16_t>(row));
    }
}

void CKroDisplayOutput::clearBalanceRect(bool black) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->ClearBalanceRect(black);
    }
}

void CKroDisplayOutput::storeBalanceRect(bool black, const ViewRect& camera) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->SetBalanceRect(black, toRectL(camera));
    }
}

void CKroDisplayOutput::showCaution(const char* caption, const char* text) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->ShowCaution(caption, text);
    }
}

void CKroDisplayOutput::setLiveAtBaseZoom(bool atBase) {
    if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->SetLiveAtBaseZoom(atBase);
    }
}

void CKroDisplayOutput::requestRouteRebuild() {
    // The broadcast set with SetRefresh is preferred and is passed true; only without it is the
    // document asked for the rebuild.
    if (m_refresh) {
        m_refresh(hint::kRoutes, true);
    } else if (m_pDisplayDoc != nullptr) {
        m_pDisplayDoc->RequestRouteRebuild();
    }
}

void CKroDisplayOutput::showStatus(const std::string& text) {
    // Without a status callback the text is dropped.
    if (m_status) {
        m_status(text);
    }
}

}  // namespace lumo
