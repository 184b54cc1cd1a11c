/*
 * Maps between pane pixels and bitmap pixels for one display pane. Each change of pane size, image
 * size, zoom or pan ends in fit() or clampOffset(), so the origin always obeys the centring and
 * edge rules. Zoom changes go through applyZoom, which leaves fit mode; fit() is the only way
 * back. The pane/picture conversions and visibleSource are derived only from the zoom and origin.
 */
#include "output/view_geometry.h"

#include <algorithm>

#include "output/zoom_table.h"

namespace lumo {

void ViewGeometry::setPaneSize(int width, int height) {
    paneW_ = std::max(width, 0);
    paneH_ = std::max(height, 0);
    // In fit mode a resized pane refits the zoom; otherwise the zoom stays and only the offset is
    // re-clamped.
    if (fitted_) {
        fit();
    } else {
        clampOffset();
    }
}

void ViewGeometry::setImageSize(int width, int height) {
    // Compared with the raw arguments before they are clamped at zero.
    const bool changed = width != imageW_ || height != imageH_;
    imageW_ = std::max(width, 0);
    imageH_ = std::max(height, 0);
    if (fitted_) {
        fit();
    } else if (changed) {
        clampOffset();
    }
}

double ViewGeometry::fitZoom() const {
    if (!hasImage() || paneW_ <= 0 || paneH_ <= 0) {
        // 100 stands in for "natural size" when there is nothing to fit into or nothing to fit.
        return 100;
    }
    // The smaller of the two ratios keeps the aspect; e.g. pane 800 x 600, image 1600 x 900 gives
    // min(0.5, 0.667) = 50 percent.
    return 100.0 *
           std::min(static_cast<double>(paneW_) / imageW_, static_cast<double>(paneH_) / imageH_);
}

void ViewGeometry::fit() {
    fitted_ = true;
    zoom_ = fitZoom();
    clampOffset();
}

void ViewGeometry::applyZoom(double percent) {
    fitted_ = false;
    // A zero or negative percent would break the division in paneToImage, so it falls back to 100.
    zoom_ = percent > 0 ? percent : 100;
}

void ViewGeometry::setZoom(double percent) {
    zoomAt({paneW_ / 2.0, paneH_ / 2.0}, percent);
}

void ViewGeometry::zoomAt(ViewPointF panePoint, double percent) {
    // Taken before the zoom changes, so the same picture point can be put back under panePoint at
    // the new scale.
    const ViewPointF anchor = paneToImage(panePoint);
    applyZoom(std::clamp(percent, kMinZoom, kMaxFreeZoom));
    const double s = zoom_ / 100.0;
    originX_ = panePoint.x - anchor.x * s;
    originY_ = panePoint.y - anchor.y * s;
    clampOffset();
}

void ViewGeometry::zoomCenteredOn(ViewPointF imagePoint, double percent) {
    applyZoom(std::clamp(percent, kMinZoom, kMaxFreeZoom));
    const double s = zoom_ / 100.0;
    originX_ = paneW_ / 2.0 - imagePoint.x * s;
    originY_ = paneH_ / 2.0 - imagePoint.y * s;
    clampOffset();
}

void ViewGeometry::panBy(double dx, double dy) {
    originX_ += dx;
    originY_ += dy;
    clampOffset();
}

void ViewGeometry::clampOffset() {
    const double s = zoom_ / 100.0;
    const double w = imageW_ * s;
    const double h = imageH_ * s;
    // A picture narrower than the pane is centred: pane 800, picture 400 wide at 100 gives origin
    // 200. A wider one may only pan between showing its right edge and its left edge: 2000 wide
    // gives an origin between -1200 and 0.
    originX_ = (w <= paneW_) ? (paneW_ - w) / 2 : std::clamp(originX_, paneW_ - w, 0.0);
    originY_ = (h <= paneH_) ? (paneH_ - h) / 2 : std::clamp(originY_, paneH_ - h, 0.0);
}

ViewRectF ViewGeometry::destination() const {
    const double s = zoom_ / 100.0;
    return {originX_, originY_, imageW_ * s, imageH_ * s};
}

ViewRectF ViewGeometry::visibleSource() const {
    if (!hasImage()) {
        return {};
    }
    // The pane's two corners mapped into the bitmap, then cut to the bitmap, so a centred picture
    // smaller than the pane yields the whole bitmap.
    const ViewPointF a = paneToImage({0, 0});
    const ViewPointF b = paneToImage({static_cast<double>(paneW_), static_cast<double>(paneH_)});
    const double left = std::clamp(a.x, 0.0, static_cast<double>(imageW_));
    const double top = std::clamp(a.y, 0.0, static_cast<double>(imageH_));
    const double right = std::clamp(b.x, 0.0, static_cast<double>(imageW_));
    const double bottom = std::clamp(b.y, 0.0, static_cast<double>(imageH_));
    return {left, top, right - left, bottom - top};
}

ViewPointF ViewGeometry::paneToImage(ViewPointF p) const {
    const double s = zoom_ / 100.0;
    return {(p.x - originX_) / s, (p.y - originY_) / s};
}

ViewPointF ViewGeometry::imageToPane(ViewPointF p) const {
    const double s = zoom_ / 100.0;
    return {originX_ + p.x * s, originY_ + p.y * s};
}

}  // namespace lumo
