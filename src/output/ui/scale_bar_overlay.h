#pragma once

#include <QObject>

#include <mutex>
#include <optional>

#include "annotation/scale_bar_geometry.h"
#include "imaging/image.h"
#include "output/ui/pane_overlay.h"

namespace lumo {

class CKroDisplayOutput;
class CKroDoc;
class DisplayPane;

// The scale bar of one display pane, built from the document's selected calibration: on the
// live picture (ScaleOnLive) at its default place in every frame, on a captured still
// (ScaleOnCaptured) where the user drags it. The pane stays the only thing it draws on; a save
// asks it to burn the same bar into the copy being written.
class ScaleBarOverlay : public QObject, public PaneOverlay {
    Q_OBJECT
public:
    // A child of the pane: it lives as long as the pane does.
    ScaleBarOverlay(CKroDisplayOutput& output, DisplayPane& pane, CKroDoc& document);

    // The calibration or the settings changed: rebuilt at the next paint.
    void invalidate();

    // The bar as last built (UI thread).
    bool shown() const { return geometry_.shown(); }
    const ScaleBarGeometry& geometry() const { return geometry_; }
    QPointF centre() const { return centre_; }
    bool isStill() const;

    // Whether this pane shows a still with a bar, brought up to date first (UI thread).
    bool stillBarShown();
    // Draws the still's bar into a picture of the still's size (false for any other picture,
    // and on a live pane). Any thread: it works from what the UI thread last built.
    bool burnInto(Image& picture) const;

    void paintOverlay(QPainter& painter, bool live) override;
    bool pressOverlay(QPointF picture) override;
    void moveOverlay(QPointF picture) override;
    void releaseOverlay(QPointF picture) override;

private:
    struct Inputs {
        ScaleRecord record;
        int role = 0;
        int imageState = 0;
        int width = 0;
        int height = 0;
        bool on = false;
        bool fine = false;
        double r = 1.0;
        double liveZoom = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs currentInputs() const;
    // Rebuilds when anything the bar depends on changed; a live frame like the one before
    // keeps the bar it had (the live bar always sits at its default place).
    void refreshBar();
    void rebuild(const Inputs& in);
    void publish();

    CKroDisplayOutput& output_;
    CKroDoc& document_;
    DisplayPane& pane_;
    std::optional<Inputs> built_;
    ScaleBarGeometry geometry_;
    ScaleBarLayout layout_;
    QPointF centre_;
    int labelWidth_ = 0;
    bool dragging_ = false;
    QPointF grabOffset_;

    // What a save on the worker thread burns in.
    struct Snapshot {
        bool still = false;
        ScaleBarGeometry geometry;
        ScaleBarLayout layout;
        QPointF centre;
        int width = 0;
        int height = 0;
    };
    mutable std::mutex snapshotMutex_;
    Snapshot snapshot_;
};

}  // namespace lumo
