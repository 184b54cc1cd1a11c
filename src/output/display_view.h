#pragma once

#include <optional>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "output/live_overlay_editor.h"
#include "output/overlay_layout.h"
#include "output/view_geometry.h"
#include "output/zoom_table.h"

namespace lumo {

// The document's settings a display works with, in the document's own terms.
struct DisplaySettings {
    int measuringTool = 0;  // 0..4
    int zoomTool = 0;       // 0 arrow, 1 zoom band, 2 hand
    int rotateMode = 0;     // RotateReverseMode
    bool dir90 = false;
    bool aeVisible = false;                                    // AeAreaDisplayState
    ViewRect aeRect;                                           // AeAreaLeft.. in camera orientation
    bool focusVisible = false;                                 // FocusTargetState
    bool focusDocking = false;                                 // FocusTargetDocking
    ViewPoint focusPosition{kLiveWidth / 2, kLiveHeight / 2};  // FocusPosition_x/_y, camera
    ViewPoint shootPoint{kLiveWidth / 2, kLiveHeight / 2};     // ShootTargetPoint_x/_y, camera
    int shootWidth = kLiveWidth;  // live pixels covered by a shot, camera orientation
    int shootHeight = kLiveHeight;
    int profileRow = kLiveHeight / 2;  // ImageProfilePosition
    int imageState = 0;                // ImageState
    bool largeLayout = false;
};

// What a display asks of its surroundings (the document, the main frame, the status bar).
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    // Results of live drags and clicks, camera orientation.
    virtual void storeShootPoint(ViewPoint camera) = 0;
    virtual void storeFocusPosition(ViewPoint camera) = 0;
    virtual void storeAeRect(const ViewRect& camera) = 0;
    virtual void storeProfileRow(int row) = 0;
    virtual void clearBalanceRect(bool black) = 0;
    virtual void storeBalanceRect(bool black, const ViewRect& camera) = 0;
    virtual void showCaution(const char* caption, const char* text) = 0;
    // The document's "live at base zoom" flag.
    virtual void setLiveAtBaseZoom(bool atBase) = 0;
    // After a live zoom step or fit: routes rebuilt (hint::kRoutes) with live restarted.
    virtual void requestRouteRebuild() = 0;
    // Status bar pane 2 (pixel readout).
    virtual void showStatus(const std::string& text) = 0;
};

enum class DisplayCursor { Arrow, Zoom, Hand, Grabbing, Balance };
enum class PointerButton { Left, Right };

// The state of one display pane that lives on the UI thread: role, view geometry and zoom,
// the live figures and their drags, the zoom and pan tools and the pixel readout. Painting
// and events come from a thin widget; nothing here knows the screen.
class DisplayView {
public:
    explicit DisplayView(bool subDisplay);

    void setHost(DisplayHost* host) { host_ = host; }
    bool isSubDisplay() const { return sub_; }

    // 0 still on main, 1 still on sub, 2 live on main, 3 live on sub; others refused.
    bool setRole(int role);
    int role() const { return role_; }
    bool isLiveRole() const { return role_ >= 2; }

    void setPaneSize(int width, int height);
    // Settings re-read on the display's hint.
    void applySettings(const DisplaySettings& s);
    const DisplaySettings& settings() const { return settings_; }

    // The picture shown (still roles) or the size of the live frames.
    void setStillImage(const Image& image);
    const Image& stillImage() const { return still_; }
    void setFrameSize(int width, int height);

    // Fit the picture; the live display returns to its base zoom.
    void resetView();
    void zoomIn();
    void zoomOut();
    void fitToScreen();
    // The wheel over a still picture: `steps` zoom steps in (positive) or out about the
    // pointer. False when nothing changed (live, no picture, at a limit).
    bool wheelZoom(ViewPointF pane, int steps);
    // Moves the still picture by pane pixels, as the hand tool does (the scroll bars).
    void panStill(double dx, double dy);
    bool liveZoomed() const { return liveZoomed_; }
    double liveZoom() const { return liveZoom_; }
    double fitZoom() const { return fitZoom_; }

    // Pointer events in pane pixels.
    void press(ViewPointF pane, PointerButton button);
    void move(ViewPointF pane);
    void release(ViewPointF pane, PointerButton button);
    // The keyboard's menu key or the right button ask for the annotation menu (still only).
    bool wantsContextMenu() const { return !isLiveRole() && settings_.zoomTool == 0; }

    // What to paint.
    const ViewGeometry& geometry() const { return geometry_; }
    void liveOverlays(std::vector<OverlayShape>& out) const;
    const LiveFigures& liveFigures() const { return editor_.figures(); }
    // Rubber band of the zoom tool, pane pixels (normalised).
    std::optional<ViewRect> zoomBand() const;
    // "%3.1f%%" of the still zoom; empty for the live roles and while no picture exists.
    std::string zoomText() const;
    DisplayCursor cursor() const;

    // The last balance area chosen (picture pixels) for the black or the white balance.
    const ViewRect& balanceArea(bool black) const { return balanceArea_[black ? 1 : 0]; }

    // Pointer position to picture pixels (the live figures' coordinates).
    ViewPoint toImage(ViewPointF pane) const;

private:
    void applyLiveZoom();
    void stepLiveZoom(double zoom);
    void applyStillStep(const StillZoomStep& step, const ViewPointF* at);
    ViewPoint toDragUnits(ViewPointF pane) const;
    double dragUnitsToPicture() const;
    ViewRect bandInPicture() const;
    void storeLiveDrag(DragTarget done);
    void storeBalance(const ViewRect& area, bool rectangleMode, bool black);
    static std::optional<ViewRect> zoomBandFrom(ViewPointF a, ViewPointF b);

    bool sub_;
    DisplayHost* host_ = nullptr;
    int role_ = 0;
    DisplaySettings settings_;
    ViewGeometry geometry_;
    Image still_;
    double fitZoom_ = 100;
    double liveZoom_;
    bool liveZoomed_ = false;
    LiveOverlayEditor editor_;

    // Pointer state.
    bool leftDown_ = false;
    bool rightDown_ = false;
    ViewPointF pressPane_;
    ViewPointF lastPane_;
    bool readoutShown_ = false;  // the status bar names a pixel of still_
    bool bandActive_ = false;    // balance band (tools 3, 4) being dragged
    bool bandKept_ = false;      // the finished band stays shown while its tool is on
    ViewPoint bandStart_;
    ViewPoint bandEnd_;
    bool zoomBandActive_ = false;
    ViewRect balanceArea_[2];
};

}  // namespace lumo
