#pragma once

// The base of every annotation object: its properties and backup, the flags of a gesture, hit
// testing, and the mouse protocol of creating and editing. The shapes supply their outline,
// their handles and their final rendering.

#include <memory>
#include <utility>
#include <vector>

#include "annotation/ann_painter.h"
#include "annotation/ann_properties.h"

namespace lumo {

enum class AnnEditMode { Normal = 0, Reshape = 1, Rotate = 2 };

enum class AnnAction { None = 0, Create = 1, Move = 9, Resize = 10, VertexMove = 11, Rotate = 12 };

// Part codes of a hit test; 1..n are handles.
namespace ann_part {
constexpr int kNone = -1;
constexpr int kOutline = 5;
constexpr int kInside = 6;
constexpr int kVertex = 7;
}  // namespace ann_part

class AnnObject {
public:
    explicit AnnObject(AnnKind kind) : kind_(kind) {}
    virtual ~AnnObject() = default;
    AnnObject(const AnnObject&) = default;
    AnnObject& operator=(const AnnObject&) = delete;

    AnnKind kind() const { return kind_; }
    // A copy with the current properties that is neither creating nor selected.
    virtual std::unique_ptr<AnnObject> clone() const = 0;

    // The view: picture pixels per screen pixel and the picture point at the screen's corner.
    void setView(double zoom, AnnPoint origin);
    double zoom() const { return zoom_; }
    AnnPoint origin() const { return origin_; }
    // Handles are 8 screen pixels wide.
    double handleSize() const { return 8.0 * zoom_; }

    AnnProperties& props() { return props_; }
    const AnnProperties& props() const { return props_; }
    void saveBackup() { backup_ = props_; }
    void restoreBackup() { props_ = backup_; }
    void swapBackup() { std::swap(props_, backup_); }

    bool selected = false;
    bool creating = true;
    bool hit = false;
    bool alive = false;
    AnnEditMode mode = AnnEditMode::Normal;
    int grabbed = ann_part::kNone;
    AnnAction lastAction = AnnAction::None;
    bool dialogFailed = false;

    // Picture positions of the vertices and of the outline drawn as feedback.
    std::vector<AnnPoint> pictureVertices() const;
    AnnPoint pictureVertex(std::size_t i) const;
    virtual std::vector<AnnPoint> outline() const { return pictureVertices(); }
    virtual bool outlineClosed() const { return true; }

    // Part hit at a picture point (handles only while selected).
    int hitTest(AnnPoint p) const;
    // Sets and answers the hit flag.
    bool hitTestSelect(AnnPoint p);
    // 1-based handle within ±4 screen pixels of a picture point, or -1.
    int hitTestHandle(AnnPoint p) const;

    // The mouse protocol. `part` is the part the display already found, or kNone to test.
    void mouseDown(AnnPainter& dc, AnnPoint p, int part = ann_part::kNone);
    void mouseDrag(AnnPainter& dc, AnnPoint p, bool shift);
    void mouseUp(AnnPainter& dc, AnnPoint p);
    virtual void mouseHover(AnnPainter&, AnnPoint) {}
    virtual void mouseDoubleClick(AnnPainter&, AnnPoint) {}

    virtual void draw(AnnPainter& dc) const = 0;
    // Selection marks: inverted squares on the handles and a dotted outline.
    virtual void drawHandles(AnnPainter& dc) const;
    // Feedback of an unfinished object after the display redrew the picture.
    virtual void drawCreationFeedback(AnnPainter&) {}
    // The display redrew the picture: no feedback is on it any more.
    virtual void forgetFeedback() { rubberShown_ = false; }

    virtual double length() const { return 0.1; }
    // 1 removed, 2 refused, 0 not in reshape mode.
    virtual int deleteVertex() { return 0; }
    virtual bool canRotate() const { return true; }
    // True when an edit left the object too small to keep (it is then undone).
    virtual bool isCollapsed() const;

    // Recomputes Q as the centre of the vertices' box, keeping every picture position.
    void recentre();

protected:
    // Creation gestures; the default is the drag of the box shapes and the line.
    virtual void beginCreate(AnnPainter& dc, AnnPoint p);
    virtual void dragCreate(AnnPainter& dc, AnnPoint p, bool shift);
    virtual void endCreate(AnnPainter& dc, AnnPoint p);
    // Geometry from the anchor to a picture point during creation.
    virtual void setFromDrag(AnnPoint p);
    // The drag point after Shift or the square option (box shapes: a square).
    virtual AnnPoint snapDrag(AnnPoint p, bool shift) const;
    // Handles in the object frame, in handle order.
    virtual std::vector<AnnPoint> handlePoints() const;
    // Parts other than handles at an object-frame point, with tolerance t.
    virtual int hitShape(AnnPoint o, double t) const;
    virtual void resizeFromHandle(int handle, AnnPoint p, bool shift);
    virtual void beginReshape(int, AnnPoint) {}
    virtual void moveVertex(AnnPoint) {}
    void rotateFromHandle(int handle, AnnPoint p);
    void moveBy(AnnPoint p);

    void toggleRubber(AnnPainter& dc);
    void showRubber(AnnPainter& dc, bool on);
    double tolerance() const;

    AnnKind kind_;
    AnnProperties props_;
    AnnProperties backup_;
    double zoom_ = 1.0;
    AnnPoint origin_;
    AnnPoint anchor_;
    AnnPoint pressPoint_;
    bool rubberShown_ = false;
};

}  // namespace lumo
