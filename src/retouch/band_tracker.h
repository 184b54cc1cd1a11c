#pragma once

// The selection band on the retouch preview: pressed, drawn or moved with the mouse, held
// inside the displayed picture (or inside a pending crop), and what a press means.

#include <optional>

#include "retouch/preview_geometry.h"

namespace lumo {

enum class BandState { None = -1, Shown = 1, Moving = 2, Drawing = 3 };

class BandTracker {
public:
    enum class Press {
        Ignored,  // outside the picture, or outside a pending crop
        Cleared,  // the right button: band hidden, sampling ends
        Point,    // a balance sample point was asked for and is taken here
        Moving,   // inside the shown band: it follows the mouse
        Drawing,  // a new band starts here
    };

    // The displayed picture on the preview (from 0, 0).
    void SetPictureArea(double width, double height) { area_ = {0, 0, width, height}; }
    // A pending crop limits presses and the band; empty when none.
    void SetCrop(std::optional<PreviewRect> crop) { crop_ = crop; }

    // `takePoint`: a balance sample point is awaited, so a press takes it instead of a band.
    Press OnPress(double x, double y, bool rightButton, bool takePoint);
    void OnMove(double x, double y);
    // Ends a move or a drawing; a drawn band under 5 x 5 disappears. True when a band of
    // positive size is shown afterwards.
    bool OnRelease();

    void Hide() { state_ = BandState::None; }
    // Hidden and its rectangle dropped.
    void Forget();

    BandState State() const { return state_; }
    bool Shown() const { return state_ != BandState::None; }
    const PreviewRect& Band() const { return band_; }
    double PressX() const { return pressX_; }
    double PressY() const { return pressY_; }

private:
    PreviewRect Limit() const { return crop_ ? *crop_ : area_; }

    PreviewRect area_;
    std::optional<PreviewRect> crop_;
    BandState state_ = BandState::None;
    PreviewRect band_;
    PreviewRect saved_;
    double pressX_ = 0;
    double pressY_ = 0;
    double grabX_ = 0;  // press point relative to the band being moved
    double grabY_ = 0;
};

}  // namespace lumo
