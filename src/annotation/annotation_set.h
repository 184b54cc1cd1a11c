#pragma once

// The annotations of one still picture as the display keeps them: the list, the current object,
// the selection, the clipboard of clones, and the commands of the annotation menu with their
// enabling.

#include <memory>
#include <vector>

#include "annotation/ann_object.h"

namespace lumo {

struct AnnCommandState {
    bool copy = false;
    bool cut = false;
    bool paste = false;
    bool remove = false;
    bool reshape = false;
    bool reshapeChecked = false;
    bool rotate = false;
    bool rotateChecked = false;
    bool property = false;
    bool selectAll = false;
};

// What else may keep the commands off: the scale bar being dragged, the palette open with a
// drawing tool chosen.
struct AnnCommandContext {
    bool scaleBarDragging = false;
    bool drawingToolChosen = false;
};

// Failure of a command: a clone could not be made (error 410, detail 2).
inline constexpr int kAnnotationErrorCode = 410;

class AnnotationSet {
public:
    using Objects = std::vector<std::unique_ptr<AnnObject>>;

    const Objects& objects() const { return objects_; }
    bool empty() const { return objects_.empty(); }
    // Index of the current object, -1 when none.
    int current() const { return current_; }
    AnnObject* currentObject() const;

    // The picture the objects lie on (paste limits and offsets).
    void setPictureSize(int width, int height);
    // Zoom and view origin given to every object.
    void setView(double zoom, AnnPoint origin);
    // A new picture: objects and clipboard are gone.
    void clear();

    // Appends an object being created and makes it current; every edit mode returns to normal.
    AnnObject* add(std::unique_ptr<AnnObject> object);
    // Removes the current object when it is still being created and not alive (an unfinished
    // polygon, polyline or free-hand line). True when one was removed.
    bool endUnfinished();
    // Removes every object that is not alive; the current index follows.
    void removeDead();

    // Selection.
    int selectedCount() const;
    void clearSelection();
    void select(int index, bool keepOthers);
    void selectAll();
    // The topmost object hit at a picture point and the part hit, or -1.
    int objectAt(AnnPoint p, int* part = nullptr) const;

    // The menu's commands. False when a clone could not be made (nothing else changed for
    // the object concerned).
    bool copy();
    bool cut();
    // Reshape mode: deletes the current vertex (true when the picture must be redrawn);
    // otherwise deletes the selected objects.
    bool remove(bool& redraw);
    bool paste();
    void toggleRotate();
    void toggleReshape();
    bool rotateMode() const;
    bool reshapeMode() const;

    AnnCommandState commandState(const AnnCommandContext& context = {}) const;

    struct ClipEntry {
        std::unique_ptr<AnnObject> object;
        int source = -1;
        int kind = 0;  // 2 cut, 3 paste, 4 delete
        bool pasteable = false;
    };
    const std::vector<ClipEntry>& clipboard() const { return clipboard_; }

private:
    void setAllModes(AnnEditMode mode);
    void emptyClipboard();

    Objects objects_;
    int current_ = -1;
    std::vector<ClipEntry> clipboard_;
    int pasteCount_ = 0;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    double zoom_ = 1.0;
    AnnPoint origin_;
};

}  // namespace lumo
