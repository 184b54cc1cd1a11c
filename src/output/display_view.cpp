/*
 * Implements one display pane's UI-thread state. Roles 0 and 1 show a still picture, zoomed and
 * panned through geometry_, with fitZoom_ as the fit zoom that still zoom steps are measured
 * against. Roles 2 and 3 show live frames, with liveZoom_ compared against a base zoom, and show
 * figures only at that base. Pointer events come in as press, move and release: on live roles they
 * drive the overlay editor or a balance band, and on release the result goes to the host in camera
 * orientation. applySettings rebuilds the live figures from camera-orientation settings, and every
 * host call first checks that a host is set.
 */
#include "output/display_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/coordinate_mode.h"
#include "output/balance_rect.h"
#include "output/pixel_readout.h"
#include "output/zoom_table.h"

namespace lumo {

namespace {

// std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// The live zoom starts at the base for the unrotated orientation; applySettings moves it to the
// dir90 base while the live view is not zoomed.
DisplayView::DisplayView(bool subDisplay)
    : sub_(subDisplay), liveZoom_(liveBaseZoom(subDisplay, false)) {}

bool DisplayView::setRole(int role) {
    // An out-of-range role leaves role_ unchanged and returns false.
    if (role < 0 || role > 3) {
        return false;
    }
    role_ = role;
    return true;
}

void DisplayView::setPaneSize(int width, int height) {
    geometry_.setPaneSize(width, height);
    // Only a zoomed live view is re-centred on the focus mark here; otherwise geometry_ keeps
    // whatever setPaneSize did.
    if (isLiveRole() && liveZoomed_) {
        applyLiveZoom();
    }
}

void DisplayView::applySettings(const DisplaySettings& s) {
    // Kept so a tool change can still be detected after settings_ is overwritten.
    const int oldTool = settings_.measuringTool;
    settings_ = s;
    LiveFigures& f = editor_.figures();
    f.imageRect = {0, 0, liveImageWidth(s.dir90), liveImageHeight(s.dir90)};
    // dir90 swaps the camera's width and height: shootWidth 200 and shootHeight 100 give a display
    // area 100 wide and 200 tall.
    const int shootW = s.dir90 ? s.shootHeight : s.shootWidth;
    const int shootH = s.dir90 ? s.shootWidth : s.shootHeight;
    f.shootArea = keepInside(
        ViewRect::centeredOn(cameraToDisplay(s.rotateMode, s.shootPoint), shootW, shootH),
        f.imageRect);
    // With docking, the focus mark follows the shoot area's centre and the stored focus position
    // is ignored.
    f.focusMark = focusMarkAround(
        s.focusDocking ? f.shootArea.center() : cameraToDisplay(s.rotateMode, s.focusPosition),
        f.imageRect);
    f.aeArea = aeAreaCameraToDisplay(s.rotateMode, s.dir90, s.aeRect);
    f.profileRow = s.profileRow;
    f.aeVisible = s.aeVisible;
    f.focusVisible = s.focusVisible;
    f.focusDocking = s.focusDocking;

    // Any tool change drops a kept balance band, so it is not drawn under the new tool.
    if (s.measuringTool != oldTool) {
        bandKept_ = false;
    }
    // Still roles only need the figures; the zoom handling below is for live roles.
    if (!isLiveRole()) {
        return;
    }
    // Press refuses drags on a zoomed live picture, so switching to tool 1 or 2 while zoomed fits
    // back to base and asks the host to rebuild routes.
    if (s.measuringTool != oldTool && (s.measuringTool == 1 || s.measuringTool == 2) &&
        liveZoomed_) {
        fitToScreen();
    } else if (liveZoomed_) {
        applyLiveZoom();
    } else {
        // While not zoomed, liveZoom_ follows the base for the current dir90, so the next step
        // starts from it.
        liveZoom_ = liveBaseZoom(sub_, s.dir90);
    }
}

void DisplayView::setStillImage(const Image& image) {
    // Setting an image that shares the current pixels is not a new picture and keeps the readout.
    const bool newPicture = !image.sharesPixelsWith(still_);
    still_ = image;
    geometry_.setImageSize(image.width(), image.height());
    if (newPicture && readoutShown_ && host_) {
        // The readout named a pixel of the old picture; the next move reads the new one.
        readoutShown_ = false;
        host_->showStatus(std::string());
    }
}

void DisplayView::setFrameSize(int width, int height) {
    // An unchanged size returns early, so same-sized frames do not re-centre a zoomed live view.
    if (width == geometry_.imageWidth() && height == geometry_.imageHeight()) {
        return;
    }
    geometry_.setImageSize(width, height);
    if (isLiveRole() && liveZoomed_) {
        applyLiveZoom();
    }
}

void DisplayView::resetView() {
    if (isLiveRole()) {
        // Unlike fitToScreen, this asks the host for no route rebuild.
        liveZoom_ = liveBaseZoom(sub_, settings_.dir90);
        liveZoomed_ = false;
        geometry_.fit();
        if (host_) {
            host_->setLiveAtBaseZoom(true);
        }
        return;
    }
    geometry_.fit();
    // fitZoom_ is the reference that later still zoom steps and band zooms are computed from.
    fitZoom_ = geometry_.zoom();
}

void DisplayView::applyLiveZoom() {
    // liveZoomed_ comes from comparing with the base, so a step that lands exactly on the base
    // counts as unzoomed and fits the picture.
    liveZoomed_ = liveZoom_ != liveBaseZoom(sub_, settings_.dir90);
    if (!liveZoomed_) {
        geometry_.fit();
        return;
    }
    // A zoomed live view is centred on the focus mark's centre.
    const ViewPoint c = editor_.figures().focusMark.center();
    geometry_.zoomCenteredOn({static_cast<double>(c.x), static_cast<double>(c.y)}, liveZoom_);
}

void DisplayView::stepLiveZoom(double zoom) {
    liveZoom_ = zoom;
    applyLiveZoom();
    if (host_) {
        // The host's flag mirrors liveZoomed_, and routes are rebuilt after every step.
        host_->setLiveAtBaseZoom(!liveZoomed_);
        host_->requestRouteRebuild();
    }
}

void DisplayView::applyStillStep(const StillZoomStep& step, const ViewPointF* at) {
    // With a point, zoomAt zooms about that pane point; without one, setZoom changes only the
    // zoom.
    if (step.toFit) {
        geometry_.fit();
    } else if (at) {
        geometry_.zoomAt(*at, step.zoom);
    } else {
        geometry_.setZoom(step.zoom);
    }
}

void DisplayView::zoomIn() {
    // A still role steps only when a picture exists.
    if (isLiveRole()) {
        stepLiveZoom(liveZoomIn(liveZoom_));
    } else if (geometry_.hasImage()) {
        applyStillStep(stillZoomIn(geometry_.zoom(), fitZoom_), nullptr);
    }
}

void DisplayView::zoomOut() {
    if (isLiveRole()) {
        stepLiveZoom(liveZoomOut(liveZoom_));
    } else if (geometry_.hasImage()) {
        applyStillStep(stillZoomOut(geometry_.zoom(), fitZoom_), nullptr);
    }
}

bool DisplayView::wheelZoom(ViewPointF pane, int steps) {
    if (isLiveRole() || !geometry_.hasImage() || steps == 0) {
        return false;
    }
    const double before = geometry_.zoom();
    // Each pass re-reads the current zoom, so steps = 3 applies three successive table steps; the
    // return value is false when the final zoom equals the start, as at a limit.
    for (int i = 0; i < std::abs(steps); ++i) {
        applyStillStep(steps > 0 ? stillZoomIn(geometry_.zoom(), fitZoom_)
                                 : stillZoomOut(geometry_.zoom(), fitZoom_),
                       &pane);
    }
    return geometry_.zoom() != before;
}

void DisplayView::panStill(double dx, double dy) {
    if (!isLiveRole()) {
        geometry_.panBy(dx, dy);
    }
}

void DisplayView::fitToScreen() {
    // Still roles record the new fit zoom; live roles return to base and tell the host.
    geometry_.fit();
    if (!isLiveRole()) {
        fitZoom_ = geometry_.zoom();
        return;
    }
    liveZoom_ = liveBaseZoom(sub_, settings_.dir90);
    liveZoomed_ = false;
    if (host_) {
        host_->setLiveAtBaseZoom(true);
        host_->requestRouteRebuild();
    }
}

ViewPoint DisplayView::toImage(ViewPointF pane) const {
    // The pane point is doubled here: pane (100.4, 50.6) gives picture (201, 101).
    if (sub_ && !geometry_.hasImage()) {
        // Before the first frame gave a size the sub display shows at half scale.
        return {roundToInt(pane.x * 2), roundToInt(pane.y * 2)};
    }
    const ViewPointF p = geometry_.paneToImage(pane);
    return {roundToInt(p.x), roundToInt(p.y)};
}

// On the main display, drag units are picture pixels. On the sub display they are pane pixels
// offset from the destination's top-left, and dragUnitsToPicture scales them later.
ViewPoint DisplayView::toDragUnits(ViewPointF pane) const {
    if (!sub_) {
        return toImage(pane);
    }
    const ViewRectF dest = geometry_.destination();
    if (!geometry_.hasImage()) {
        return {roundToInt(pane.x), roundToInt(pane.y)};
    }
    return {roundToInt(pane.x - dest.left), roundToInt(pane.y - dest.top)};
}

// With an image 640 wide drawn 320 wide, the factor is 2.0; before a size exists, or with a
// zero-width destination, it is 2.0 as well.
double DisplayView::dragUnitsToPicture() const {
    if (!sub_) {
        return 1.0;
    }
    const ViewRectF dest = geometry_.destination();
    if (!geometry_.hasImage() || dest.width <= 0) {
        return 2.0;
    }
    return geometry_.imageWidth() / dest.width;
}

ViewRect DisplayView::bandInPicture() const {
    // Normalising accepts a drag in any direction: a band from (50,40) to (10,20) with k = 2
    // becomes (20,40)-(100,80) before it is clamped to imageRect.
    const ViewRect r = ViewRect{bandStart_.x, bandStart_.y, bandEnd_.x, bandEnd_.y}.normalized();
    const double k = dragUnitsToPicture();
    const ViewRect& img = editor_.figures().imageRect;
    return {std::clamp(roundToInt(r.left * k), img.left, img.right),
            std::clamp(roundToInt(r.top * k), img.top, img.bottom),
            std::clamp(roundToInt(r.right * k), img.left, img.right),
            std::clamp(roundToInt(r.bottom * k), img.top, img.bottom)};
}

void DisplayView::press(ViewPointF pane, PointerButton button) {
    lastPane_ = pane;
    pressPane_ = pane;
    // A right press only records its state; the zoom tool zooms out on release.
    if (button == PointerButton::Right) {
        rightDown_ = true;
        return;
    }
    leftDown_ = true;
    if (isLiveRole()) {
        // leftDown_ is still set, so the matching release is recognised but changes nothing.
        if (liveZoomed_) {
            return;  // no drags on a zoomed live picture
        }
        const int tool = settings_.measuringTool;
        // Tools 0 and 1 go to the overlay editor. Tools 3 and 4 clear the host's stored white or
        // black rect and start a band. Tool 2 acts only on release.
        if (tool == 0 || tool == 1) {
            editor_.press(tool, toImage(pane));
        } else if (tool == 3 || tool == 4) {
            if (host_) {
                host_->clearBalanceRect(tool == 4);
            }
            bandActive_ = true;
            bandKept_ = false;
            bandStart_ = bandEnd_ = toDragUnits(pane);
        }
        return;
    }
    // The rubber band runs from pressPane_ to lastPane_ until release.
    if (settings_.zoomTool == 1 && geometry_.hasImage()) {
        zoomBandActive_ = true;
    }
}

void DisplayView::move(ViewPointF pane) {
    if (isLiveRole()) {
        // The editor drags only when its press picked a target.
        if (editor_.target() != DragTarget::None) {
            editor_.drag(toImage(pane));
        }
        if (bandActive_) {
            bandEnd_ = toDragUnits(pane);
        }
        lastPane_ = pane;
        return;
    }
    // Zoom tool 1 does nothing here, because the band is read from lastPane_. The hand tool pans
    // by the delta since the last move while the left button is down. Any other tool shows the
    // pixel readout.
    switch (settings_.zoomTool) {
        case 1:
            break;
        case 2:
            if (leftDown_) {
                geometry_.panBy(pane.x - lastPane_.x, pane.y - lastPane_.y);
            }
            break;
        default:
            if (host_ && !still_.isNull()) {
                // When pixelReadout gives nothing, the previous status text stays.
                if (auto text = pixelReadout(geometry_, still_, pane)) {
                    host_->showStatus(*text);
                    readoutShown_ = true;
                }
            }
            break;
    }
    // Updated after the pan, so the next delta is measured from this position.
    lastPane_ = pane;
}

void DisplayView::release(ViewPointF pane, PointerButton button) {
    lastPane_ = pane;
    if (button == PointerButton::Right) {
        rightDown_ = false;
        // A right release with the zoom tool zooms out one step about the pointer.
        if (!isLiveRole() && settings_.zoomTool == 1 && geometry_.hasImage()) {
            applyStillStep(stillZoomOut(geometry_.zoom(), fitZoom_), &pane);
        }
        return;
    }
    // A left release with no tracked left press is ignored.
    if (!leftDown_) {
        return;
    }
    leftDown_ = false;
    if (isLiveRole()) {
        const int tool = settings_.measuringTool;
        if (tool == 0 || tool == 1) {
            storeLiveDrag(editor_.release());
        } else if (tool == 2) {
            storeBalance(balancePointArea(toImage(pane)), false, false);
        } else if (bandActive_) {
            bandActive_ = false;
            bandKept_ = true;  // the user sees the area chosen until Start or WB ends it
            bandEnd_ = toDragUnits(pane);
            // finishBalanceBand scales the band from drag units to picture pixels with the same
            // factor that bandInPicture uses.
            const ViewRect area =
                finishBalanceBand({bandStart_.x, bandStart_.y, bandEnd_.x, bandEnd_.y},
                                  dragUnitsToPicture(), editor_.figures().imageRect);
            storeBalance(area, true, tool == 4);
        }
        return;
    }
    if (zoomBandActive_) {
        zoomBandActive_ = false;
        // zoomBandFrom always returns a rect.
        const ViewRect band = *zoomBandFrom(pressPane_, pane);
        const ViewPointF centre{(band.left + band.right) / 2.0, (band.top + band.bottom) / 2.0};
        const double z = bandZoom(band.width(), band.height(), geometry_.zoom(), fitZoom_,
                                  geometry_.imageWidth(), geometry_.imageHeight());
        // When bandZoom gives 0, one ordinary zoom-in step is applied about the band centre;
        // otherwise the view zooms to z, centred on the picture point under that centre.
        if (z == 0) {
            applyStillStep(stillZoomIn(geometry_.zoom(), fitZoom_), &centre);
        } else {
            geometry_.zoomCenteredOn(geometry_.paneToImage(centre), z);
        }
    }
}

std::optional<ViewRect> DisplayView::zoomBandFrom(ViewPointF a, ViewPointF b) {
    return ViewRect{roundToInt(a.x), roundToInt(a.y), roundToInt(b.x), roundToInt(b.y)}
        .normalized();
}

std::optional<ViewRect> DisplayView::zoomBand() const {
    if (!zoomBandActive_) {
        return std::nullopt;
    }
    return zoomBandFrom(pressPane_, lastPane_);
}

void DisplayView::storeLiveDrag(DragTarget done) {
    // Nothing is stored without a host or a finished target.
    if (!host_ || done == DragTarget::None) {
        return;
    }
    // The host takes camera coordinates, so the figures are converted before being stored.
    const LiveFiguresInCamera cam =
        figuresToCamera(editor_.figures(), settings_.rotateMode, settings_.dir90);
    switch (done) {
        case DragTarget::ShootArea:
            host_->storeShootPoint(cam.shootPoint);
            // With docking, moving the shoot area also moves the focus mark, so both values are
            // stored.
            if (settings_.focusDocking) {
                host_->storeFocusPosition(cam.focusPosition);
            }
            break;
        case DragTarget::FocusMark:
            host_->storeFocusPosition(cam.focusPosition);
            break;
        case DragTarget::AeCorner:
        case DragTarget::AeArea:
            host_->storeAeRect(cam.aeRect);
            break;
        case DragTarget::ProfileRow:
            // The profile row is stored as the figures hold it, not through the camera conversion.
            host_->storeProfileRow(editor_.figures().profileRow);
            break;
        case DragTarget::None:
            break;
    }
}

void DisplayView::storeBalance(const ViewRect& area, bool rectangleMode, bool black) {
    // The area is kept locally even without a host; index 1 holds black and index 0 white.
    balanceArea_[black ? 1 : 0] = area;
    if (!host_) {
        return;
    }
    const BalanceRectResult r = makeBalanceRect(area, rectangleMode, settings_.rotateMode);
    // When makeBalanceRect fails, a caution is shown and the host's rect stays unchanged.
    if (r.ok) {
        host_->storeBalanceRect(black, r.rect);
    } else {
        host_->showCaution(kBalanceCautionCaption, r.message);
    }
}

void DisplayView::liveOverlays(std::vector<OverlayShape>& out) const {
    // A zoomed live view draws no overlays, and any shapes already in out are removed.
    if (liveZoomed_) {
        out.clear();
        return;
    }
    const LiveFigures& f = editor_.figures();
    LiveOverlayInput in;
    in.measuringTool = settings_.measuringTool;
    in.subDisplay = sub_;
    in.dir90 = settings_.dir90;
    in.shootArea = f.shootArea;
    in.aeVisible = f.aeVisible;
    in.aeArea = f.aeArea;
    in.focusVisible = f.focusVisible;
    in.focusMark = f.focusMark;
    in.profileRow = f.profileRow;
    // A kept band is drawn as well as one being dragged.
    in.bandActive = bandActive_ || bandKept_;
    if (in.bandActive) {
        in.band = bandInPicture();
    }
    layoutLiveOverlays(in, out);
}

std::string DisplayView::zoomText() const {
    // Empty while imageState is 0, as well as for live roles and before a picture exists.
    if (isLiveRole() || settings_.imageState == 0 || !geometry_.hasImage()) {
        return {};
    }
    return formatZoomText(geometry_.zoom());
}

DisplayCursor DisplayView::cursor() const {
    if (isLiveRole()) {
        const int tool = settings_.measuringTool;
        // Tools 2 to 4 pick balance areas and use the balance cursor.
        return (tool >= 2 && tool <= 4) ? DisplayCursor::Balance : DisplayCursor::Arrow;
    }
    switch (settings_.zoomTool) {
        case 1:
            return DisplayCursor::Zoom;
        case 2:
            return leftDown_ ? DisplayCursor::Grabbing : DisplayCursor::Hand;
        default:
            return DisplayCursor::Arrow;
    }
}

}  // namespace lumo
