#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <vector>

#include "output/display_surface.h"
#include "output/display_view.h"
#include "output/frame_mailbox.h"
#include "output/ui/pane_overlay.h"

namespace lumo {

class AnnotationHost;
class PaneScrollBars;

// Fills `out` (reused when its size already fits) with a top-down RGB32 copy of a picture,
// the raster format QPainter blits without converting. False for a null picture.
bool convertToRgb32(const Image& picture, QImage& out);

// One display pane: paints the live frames taken from the mailbox, or the still picture, at
// the view's geometry, then the overlays the view lays out, and forwards the pointer to the
// view. The live path allocates nothing per frame: the newest frame is converted into one
// reused QImage.
class DisplayPane : public QWidget, public DisplaySurface {
    Q_OBJECT
public:
    DisplayPane(DisplayView& view, FrameMailbox& mailbox, QWidget* parent = nullptr);

    // DisplaySurface, callable from any thread.
    void liveFrameReady() override;
    void showStill(const Image& picture, bool resetView) override;
    void resetView() override;
    void setRole(int role) override;
    void refresh() override;

    // Paints annotations and the scale bar of the still picture (picture coordinates; the
    // painter is already transformed to the view).
    using OverlayPainter = std::function<void(QPainter&)>;
    void setStillOverlayPainter(OverlayPainter painter) { stillOverlay_ = std::move(painter); }

    // Drawn after the pane's own overlays; they see a left press before the view does. An
    // overlay stays registered for the pane's life.
    void addOverlay(PaneOverlay* overlay) { extraOverlays_.push_back(overlay); }

    DisplayView& view() { return view_; }
    // The annotations drawn on the still picture.
    AnnotationHost& annotations() { return *annotations_; }
    PaneScrollBars& scrollBars() { return *scrollBars_; }
    // What an empty still pane says.
    static QString emptyHint();
    // Live frames painted so far (measurement).
    std::uint64_t framesPainted() const { return framesPainted_; }

    // Live view (re)started: the frame on screen belongs to the run before. When no new frame
    // has come after a second (a long exposure), the Live label shows that it waits for one.
    void liveRestarted();
    // Live view stopped: no frame is awaited any more.
    void liveStopped();
    bool waitingForFrame() const { return waiting_; }
    static constexpr int kWaitShownAfterMs = 1000;

signals:
    // The annotation menu was asked for at a global position.
    void contextMenuRequested(const QPoint& globalPos);
    // A new still picture was fitted (annotations drawn over the old one no longer apply).
    void stillViewReset();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showStillNow(const Image& picture, bool resetView);
    // After the view moved: the scroll bars follow, then the pane repaints.
    void viewChanged();
    void takeNewestFrame();
    void paintOverlays(QPainter& p);
    void paintZoomText(QPainter& p);
    void updateCursor();
    QPointF toPicture(const QPointF& pane) const;
    bool annotationsTakePointer() const;

    DisplayView& view_;
    int wheelAngle_ = 0;  // eighths of a degree not yet turned into a step
    FrameMailbox& mailbox_;
    QImage frame_;  // newest live frame, reused
    QImage still_;
    std::vector<OverlayShape> overlays_;
    QFont liveFont_;
    QFont zoomFont_;
    OverlayPainter stillOverlay_;
    std::vector<PaneOverlay*> extraOverlays_;
    PaneOverlay* grabbedOverlay_ = nullptr;
    AnnotationHost* annotations_;
    PaneScrollBars* scrollBars_;
    std::uint64_t framesPainted_ = 0;
    QTimer waitTimer_;
    std::uint64_t framesAtRestart_ = 0;
    bool waiting_ = false;
    QFont waitFont_;
};

}  // namespace lumo
