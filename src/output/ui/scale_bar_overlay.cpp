/*
 * Draws the scale bar over the display pane and lets the user drag it on a still picture. Each
 * paint or query gathers Inputs from the view, the document's selected scale record and the
 * display output, and rebuilds geometry, layout and centre only when those differ from the inputs
 * last built. publish copies the result into a snapshot under a mutex, and burnInto reads only
 * that snapshot to draw the bar into a picture of the same size. A drag moves the bar through the
 * output's placement, and the release writes the centre into the document's scale record.
 */
#include "output/ui/scale_bar_overlay.h"

#include <QPainter>

#include <cmath>

#include "annotation/scale_calibration.h"
#include "document/kro_doc.h"
#include "output/display_output.h"
#include "output/ui/display_pane.h"
#include "output/ui/scale_bar_painter.h"

namespace lumo {

ScaleBarOverlay::ScaleBarOverlay(CKroDisplayOutput& output, DisplayPane& pane, CKroDoc& document)
    : QObject(&pane), output_(output), document_(document), pane_(pane) {
    // A new still keeps no bar of the old one: it is placed again.
    connect(&pane, &DisplayPane::stillViewReset, this, [this] { invalidate(); });
    pane.addOverlay(this);
}

void ScaleBarOverlay::invalidate() {
    // Clearing built_ forces the next refreshBar to rebuild even when the inputs match; update
    // schedules the repaint.
    built_.reset();
    pane_.update();
}

bool ScaleBarOverlay::isStill() const {
    return !pane_.view().isLiveRole();
}

ScaleBarOverlay::Inputs ScaleBarOverlay::currentInputs() const {
    Inputs in;
    const DisplayView& view = pane_.view();
    in.role = view.role();
    in.width = view.geometry().imageWidth();
    in.height = view.geometry().imageHeight();
    const bool live = view.isLiveRole();
    in.record = document_.Scale(document_.m_ScaleSelect);
    // Dragging writes the position back; the bar keeps its own until it is placed again.
    in.record.positionX = 0;
    in.record.positionY = 0;
    const ImageState state = document_.GetImageState();
    in.imageState = static_cast<int>(state);
    const bool captured = state == ImageState::Captured || state == ImageState::CapturedSaved;
    // The live view shows the bar whenever its switch is on; a still only when the captured switch
    // is on and the picture was captured, saved or not.
    in.on = live ? document_.m_ScaleOnLive != 0 : document_.m_ScaleOnCaptured != 0 && captured;
    if (live) {
        in.liveZoom = view.liveZoom();
    } else if (captured) {
        in.fine = output_.StillCaptureInfo().fine != 0;
        in.r = output_.StillScaleFactor();
    } else if (const auto own = document_.Picture().Record().calibration) {
        // An opened picture that carries its calibration shows the bar at its own pixel size:
        // a Fine picture reduced by the ratio of the pixel sizes.
        const std::optional<double> fine = pixelSizeMetres(in.record);
        if (fine && document_.m_ScaleOnCaptured != 0) {
            in.on = true;
            in.fine = true;
            // A record pixel size of 2e-6 m over the picture's own 4e-6 m gives r = 0.5. Without a
            // pixel size from the record the bar stays off, because this state is not captured.
            in.r = *fine / own->metresPerPixel;
        }
    }
    return in;
}

void ScaleBarOverlay::refreshBar() {
    const Inputs in = currentInputs();
    // Inputs compare by value. With the positions zeroed, a position saved by a drag triggers no
    // rebuild that would move the bar back.
    if (!built_ || !(*built_ == in)) {
        rebuild(in);
    }
}

void ScaleBarOverlay::rebuild(const Inputs& in) {
    built_ = in;
    geometry_ = {};
    // Any rebuild ends a drag under way and clears the geometry, so a bar that is off or has zero
    // size leaves nothing shown.
    dragging_ = false;
    if (in.on && in.width > 0 && in.height > 0) {
        const ScalePicture picture = !isStill() ? ScalePicture::Live
                                     : in.fine  ? ScalePicture::Fine
                                                : ScalePicture::Quick;
        ScaleBarGeometry g = scaleBarGeometry(in.record, picture, in.r, in.height);
        if (g.shown()) {
            // The output chooses the centre from the bar's length in pixels, its width and whether
            // it lies horizontal.
            const ViewPoint at =
                output_.PlaceScaleBar(scaleBarPixels(in.record), in.record.barWidth, !g.vertical);
            centre_ = QPointF(at.x, at.y);
            layout_ = layoutScaleBar(g);
            labelWidth_ = scaleBarLabelWidth(g);
            geometry_ = std::move(g);
        }
    }
    // publish runs even when nothing is shown, so the snapshot also loses the old bar.
    publish();
}

void ScaleBarOverlay::publish() {
    std::lock_guard lock(snapshotMutex_);
    // still is true only for a shown bar on a still view, and burnInto refuses anything else.
    snapshot_.still = isStill() && geometry_.shown();
    snapshot_.geometry = geometry_;
    snapshot_.layout = layout_;
    snapshot_.centre = centre_;
    snapshot_.width = built_ ? built_->width : 0;
    snapshot_.height = built_ ? built_->height : 0;
}

bool ScaleBarOverlay::stillBarShown() {
    // It refreshes first, so the answer matches the current inputs.
    refreshBar();
    return isStill() && shown();
}

bool ScaleBarOverlay::burnInto(Image& picture) const {
    Snapshot s;
    {
        std::lock_guard lock(snapshotMutex_);
        s = snapshot_;
    }
    // The geometry and centre were placed for the built width and height, so a picture of any
    // other size is left alone.
    if (!s.still || picture.width() != s.width || picture.height() != s.height) {
        return false;
    }
    return burnScaleBar(picture, s.geometry, s.layout, s.centre);
}

void ScaleBarOverlay::paintOverlay(QPainter& painter, bool live) {
    refreshBar();
    // The zoomed live picture carries no overlays.
    if (shown() && !(live && pane_.view().liveZoomed())) {
        paintScaleBar(painter, geometry_, layout_, centre_);
    }
}

bool ScaleBarOverlay::pressOverlay(QPointF picture) {
    // The live bar goes back to its place with every frame, so only a still bar is dragged;
    // the zoom and hand tools keep the pointer to themselves.
    if (!isStill() || !shown() || pane_.view().settings().zoomTool != 0 ||
        !scaleBarHit(layout_, labelWidth_, geometry_.vertical, {centre_.x(), centre_.y()},
                     {picture.x(), picture.y()})) {
        return false;
    }
    dragging_ = true;
    // The grab offset keeps the point under the pointer at the same place relative to the centre
    // throughout the drag.
    grabOffset_ = picture - centre_;
    return true;
}

void ScaleBarOverlay::moveOverlay(QPointF picture) {
    if (!dragging_ || !built_) {
        return;
    }
    const QPointF to = picture - grabOffset_;
    ScaleBarPlacement& placement = output_.ScaleBar();
    placement.dragTo({static_cast<int>(std::lround(to.x())), static_cast<int>(std::lround(to.y()))},
                     built_->width, built_->height);
    // The centre is read back from the placement, which may move the point it was given.
    centre_ = QPointF(placement.position().x, placement.position().y);
    // Publishing at each move lets burnInto use the dragged position.
    publish();
}

void ScaleBarOverlay::releaseOverlay(QPointF picture) {
    if (!dragging_) {
        return;
    }
    // The release point counts as a last move.
    moveOverlay(picture);
    dragging_ = false;
    ScaleRecord record = document_.Scale(document_.m_ScaleSelect);
    // The centre is stored in the record only on release, cut to whole pixels; the zeroed
    // positions in currentInputs keep this from rebuilding the bar.
    record.positionX = static_cast<std::int32_t>(centre_.x());
    record.positionY = static_cast<std::int32_t>(centre_.y());
    document_.SetScale(document_.m_ScaleSelect, record);
}

}  // namespace lumo
