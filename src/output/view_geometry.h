#pragma once

#include "base/view_types.h"

namespace lumo {

// How a bitmap is laid into a display pane: fitted (whole picture, aspect kept, centred) or
// at a zoom percentage with a pan offset. A picture smaller than the pane is centred; a
// larger one always covers the pane (panning stops at its edges).
class ViewGeometry {
public:
    void setPaneSize(int width, int height);
    // A new bitmap size keeps the zoom (refits in fit mode) and re-clamps the offset.
    void setImageSize(int width, int height);

    int paneWidth() const { return paneW_; }
    int paneHeight() const { return paneH_; }
    int imageWidth() const { return imageW_; }
    int imageHeight() const { return imageH_; }
    bool hasImage() const { return imageW_ > 0 && imageH_ > 0; }

    void fit();
    bool isFitted() const { return fitted_; }
    // Percentage applied now, and the one fitting would apply.
    double zoom() const { return zoom_; }
    double fitZoom() const;

    // Zoom keeping the picture point at the pane centre where it is.
    void setZoom(double percent);
    // Zoom keeping the picture point under panePoint where it is; limited to 5..2800.
    void zoomAt(ViewPointF panePoint, double percent);
    // Zoom and bring a picture point to the pane centre (as far as the edges allow).
    void zoomCenteredOn(ViewPointF imagePoint, double percent);
    void panBy(double dx, double dy);

    // Where the whole bitmap is painted, in pane pixels (may reach past the pane).
    ViewRectF destination() const;
    // The part of the bitmap that lies inside the pane, in bitmap pixels.
    ViewRectF visibleSource() const;

    ViewPointF paneToImage(ViewPointF p) const;
    ViewPointF imageToPane(ViewPointF p) const;

private:
    void applyZoom(double percent);
    void clampOffset();

    int paneW_ = 0;
    int paneH_ = 0;
    int imageW_ = 0;
    int imageH_ = 0;
    bool fitted_ = true;
    double zoom_ = 100;
    double originX_ = 0;  // pane position of bitmap pixel (0, 0)
    double originY_ = 0;
};

}  // namespace lumo
