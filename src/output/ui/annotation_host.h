#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "annotation/annotation_set.h"
#include "annotation/tool_defaults.h"
#include "annotation/ui/qt_ann_painter.h"
#include "output/ui/visible_picture.h"

class QKeyEvent;
class QMenu;
class QWidget;

namespace lumo {

// The annotations of the picture a still pane shows. They are painted at the pane's
// resolution over the visible part of the picture, scaled as the pane shows it (the pane's own
// picture stays clean, and a thin side cannot fall between the pixels a reduced view samples);
// gesture feedback is XOR-drawn into that bitmap and erased by drawing it again, so a drag
// repaints no annotation. The pane hands over presses, moves, releases, keys and the menu
// request; positions are picture pixels.
class AnnotationHost : public QObject {
    Q_OBJECT
public:
    explicit AnnotationHost(QWidget* pane);

    // The clean picture (the pane's; it must outlive its use here).
    void setPicture(const QImage* clean);
    // Where the pane shows the picture. A change repaints the annotations.
    void setView(const ViewGeometry& view);
    // Another picture: the annotations and their clipboard are gone.
    void reset();
    // What the pane paints while annotations exist: the view's size, the visible picture with
    // the annotations on it. Null while there are none: the pane paints its picture itself.
    const QImage* screen();

    // Pointer in picture pixels (limited to the picture here). press answers whether the
    // annotations took it.
    bool press(AnnPoint p, bool addToSelection);
    void move(AnnPoint p, bool leftDown, bool shift);
    void release(AnnPoint p);
    void doubleClick(AnnPoint p);
    bool key(QKeyEvent* event);
    // The annotation menu at a global position; nothing while an object is being created.
    void openMenu(const QPoint& globalPos);
    // The menu with the current enabling (the caller owns it).
    QMenu* makeMenu(QWidget* parent);

    // Commands of the menu.
    void copy();
    void cut();
    void remove();
    void paste();
    void toggleRotate();
    void toggleReshape();
    void property();
    void selectAll();
    AnnCommandState commandState() const;

    // Draws the annotations again (the objects changed from outside).
    void redraw();
    // A drawing tool's press when an unfinished object of another kind must go first.
    void endUnfinished();

    bool hasAnnotations() const;
    // Copies of the finished objects, callable from any thread (the save's burner).
    std::vector<std::unique_ptr<AnnObject>> snapshot() const;
    const AnnotationSet& objects() const { return set_; }

    // Surroundings (set by the frame). Annotation mode and the palette's tool.
    std::function<bool()> annotationMode = [] { return false; };
    std::function<int()> chosenTool = [] { return 0; };
    std::function<AnnToolDefaults()> toolDefaults = [] { return AnnToolDefaults{}; };
    std::function<bool()> scaleBarDragging = [] { return false; };
    std::function<void(int code, int subCode)> reportError;
    // The property dialog of an object's kind (defaults run the dialogs); empty on Cancel.
    std::function<std::optional<AnnProperties>(AnnKind kind, const AnnProperties& values)>
        editProperties;

signals:
    // Repaint the pane.
    void changed();

private:
    void rebuild();
    // Draws on the screen bitmap, inside the picture.
    QtAnnPainter painter() { return QtAnnPainter(screen_, map_, clip_); }
    void markDirty();
    void publish();
    void finishGesture();
    AnnPoint limit(AnnPoint p) const;
    AnnObject* createObject(int tool, AnnPoint p);
    void applyProperties(AnnObject& object, const AnnProperties& edited);

    QWidget* pane_;
    const QImage* clean_ = nullptr;
    QImage screen_;
    bool dirty_ = true;
    // The view: the picture part drawn, where it lands on the pane and the mapping between.
    VisiblePicture shown_;
    AnnTargetMap map_;
    QRect clip_;
    AnnotationSet set_;
    std::vector<AnnObject*> gesture_;
    mutable std::mutex publishedMutex_;
    std::vector<std::unique_ptr<AnnObject>> published_;
};

}  // namespace lumo
