/*
 * Keeps the annotation objects of one picture in drawing order, together with the index of the
 * current object, a selected flag and edit mode on each object, and a clipboard of clones. Objects
 * enter through add or paste, which give them the stored zoom and origin. Deletion first marks
 * objects as not alive and then calls removeDead, which compacts the list and finds the current
 * object again by pointer. Copy, cut and delete fill the clipboard with clones tagged by kind, and
 * paste clones those clones again with a growing offset. commandState reads all of this state to
 * decide which menu commands are enabled.
 */
#include "annotation/annotation_set.h"

#include <algorithm>
#include <new>

namespace lumo {

AnnObject* AnnotationSet::currentObject() const {
    // current_ may be -1 or may point past the end after objects were removed, so both bounds are
    // checked and null is returned for either case.
    return current_ >= 0 && current_ < static_cast<int>(objects_.size()) ? objects_[current_].get()
                                                                         : nullptr;
}

void AnnotationSet::setPictureSize(int width, int height) {
    pictureWidth_ = width;
    pictureHeight_ = height;
}

// The zoom and origin are also stored so that add and paste can give the same view to objects that
// arrive later.
void AnnotationSet::setView(double zoom, AnnPoint origin) {
    zoom_ = zoom;
    origin_ = origin;
    for (auto& o : objects_) {
        o->setView(zoom, origin);
    }
}

void AnnotationSet::clear() {
    objects_.clear();
    current_ = -1;
    // Emptying the clipboard as well means clones taken from the previous picture can never be
    // pasted onto the new one.
    emptyClipboard();
}

void AnnotationSet::emptyClipboard() {
    clipboard_.clear();
    // Resetting the count means the first paste after a new copy, cut or delete is offset by a
    // single step again.
    pasteCount_ = 0;
}

void AnnotationSet::setAllModes(AnnEditMode mode) {
    for (auto& o : objects_) {
        o->mode = mode;
    }
}

AnnObject* AnnotationSet::add(std::unique_ptr<AnnObject> object) {
    if (!object) {
        return nullptr;
    }
    // The new object goes last, so it is drawn on top and objectAt, which searches from the back,
    // finds it first.
    object->setView(zoom_, origin_);
    objects_.push_back(std::move(object));
    current_ = static_cast<int>(objects_.size()) - 1;
    // Any rotate or reshape mode left on another object ends here.
    setAllModes(AnnEditMode::Normal);
    return objects_.back().get();
}

bool AnnotationSet::endUnfinished() {
    AnnObject* o = currentObject();
    if (o == nullptr || !o->creating) {
        return false;
    }
    // Not yet alive: its creation never completed.
    if (o->alive) {
        o->creating = false;
        return false;
    }
    objects_.erase(objects_.begin() + current_);
    // The erased object was the current one, so no object is current afterwards.
    current_ = -1;
    return true;
}

void AnnotationSet::removeDead() {
    // Objects move inside the vector during the erase, so the current one is remembered by pointer
    // rather than by index. If it was itself removed, current_ stays -1.
    AnnObject* keep = currentObject();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const auto& o) { return !o->alive && !o->creating; }),
                   objects_.end());
    current_ = -1;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i].get() == keep) {
            current_ = static_cast<int>(i);
        }
    }
}

int AnnotationSet::selectedCount() const {
    return static_cast<int>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->selected; }));
}

void AnnotationSet::clearSelection() {
    for (auto& o : objects_) {
        o->selected = false;
        o->mode = AnnEditMode::Normal;
    }
}

void AnnotationSet::select(int index, bool keepOthers) {
    // An index out of range leaves both the selection and the current object unchanged.
    if (index < 0 || index >= static_cast<int>(objects_.size())) {
        return;
    }
    if (!keepOthers) {
        // clearSelection also returns every object to normal mode.
        clearSelection();
    }
    objects_[index]->selected = true;
    current_ = index;
}

void AnnotationSet::selectAll() {
    for (auto& o : objects_) {
        o->selected = true;
    }
    // The last object, the topmost one, becomes current.
    current_ = objects_.empty() ? -1 : static_cast<int>(objects_.size()) - 1;
}

int AnnotationSet::objectAt(AnnPoint p, int* part) const {
    // The search runs back to front, so where objects overlap the most recently appended one wins.
    // Objects in creation or not alive cannot be hit.
    for (int i = static_cast<int>(objects_.size()) - 1; i >= 0; --i) {
        const AnnObject& o = *objects_[i];
        if (o.creating || !o.alive) {
            continue;
        }
        const int hit = o.hitTest(p);
        if (hit >= 0) {
            if (part != nullptr) {
                *part = hit;
            }
            return i;
        }
    }
    return -1;
}

bool AnnotationSet::copy() {
    // The clipboard is emptied before cloning. If a clone fails, the clipboard keeps the clones
    // made before the failure and false is returned.
    emptyClipboard();
    try {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i]->selected) {
                // Kind 0 with pasteable set; source records the object's index at copy time.
                clipboard_.push_back({objects_[i]->clone(), static_cast<int>(i), 0, true});
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool AnnotationSet::cut() {
    emptyClipboard();
    bool ok = true;
    try {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i]->selected) {
                clipboard_.push_back({objects_[i]->clone(), static_cast<int>(i), 2, true});
                // Objects are only marked here and are removed by removeDead below. After a failed
                // clone, the objects already marked are still removed, and the later selected ones
                // remain but lose their selection.
                objects_[i]->alive = false;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    clearSelection();
    removeDead();
    return ok;
}

bool AnnotationSet::remove(bool& redraw) {
    redraw = false;
    // In reshape mode the clipboard and the objects are left alone; only a vertex of a current
    // polygon or polyline is deleted, and true is returned whether or not one was.
    if (reshapeMode()) {
        AnnObject* o = currentObject();
        if (o != nullptr && (o->kind() == AnnKind::Polygon || o->kind() == AnnKind::Polyline)) {
            // A backup is saved before the vertex is deleted. A redraw is requested only when
            // deleteVertex returns 1.
            o->saveBackup();
            redraw = o->deleteVertex() == 1;
        }
        return true;
    }
    emptyClipboard();
    bool ok = true;
    try {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (objects_[i]->selected) {
                // Deleted clones are stored with pasteable false, so paste skips them and
                // commandState keeps Paste off while such an entry is first in the clipboard.
                clipboard_.push_back({objects_[i]->clone(), static_cast<int>(i), 4, false});
                objects_[i]->alive = false;
            }
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    clearSelection();
    removeDead();
    redraw = true;
    return ok;
}

bool AnnotationSet::paste() {
    const int step = pasteStep(pictureWidth_);
    try {
        for (ClipEntry& entry : clipboard_) {
            if (!entry.pasteable || !entry.object) {
                continue;
            }
            std::unique_ptr<AnnObject> copy = entry.object->clone();
            // The count grows with every pasted object, not once per paste, so each clone lands
            // further out. With step 10 and q.x at 100, two entries in one paste go to 110 and
            // 120, and a second paste sends them to 130 and 140. Each position is clamped at the
            // picture's width and height.
            ++pasteCount_;
            AnnPoint& q = copy->props().q;
            q.x = std::min(q.x + step * pasteCount_, pictureWidth_);
            q.y = std::min(q.y + step * pasteCount_, pictureHeight_);
            copy->alive = true;
            copy->saveBackup();
            copy->setView(zoom_, origin_);
            objects_.push_back(std::move(copy));
            // After a paste, each entry points at its newest copy and becomes kind 3. The pasted
            // objects are neither selected nor made current.
            entry.source = static_cast<int>(objects_.size()) - 1;
            entry.kind = 3;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool AnnotationSet::rotateMode() const {
    const AnnObject* o = currentObject();
    return o != nullptr && o->mode == AnnEditMode::Rotate;
}

bool AnnotationSet::reshapeMode() const {
    const AnnObject* o = currentObject();
    return o != nullptr && o->mode == AnnEditMode::Reshape;
}

void AnnotationSet::toggleRotate() {
    // Leaving a mode resets every object to normal, while entering a mode sets only the current
    // object, so the mode always follows the current object.
    if (rotateMode()) {
        setAllModes(AnnEditMode::Normal);
    } else if (AnnObject* o = currentObject()) {
        o->mode = AnnEditMode::Rotate;
    }
}

void AnnotationSet::toggleReshape() {
    if (reshapeMode()) {
        setAllModes(AnnEditMode::Normal);
    } else if (AnnObject* o = currentObject()) {
        o->mode = AnnEditMode::Reshape;
    }
}

AnnCommandState AnnotationSet::commandState(const AnnCommandContext& context) const {
    AnnCommandState s;
    const AnnObject* o = currentObject();
    // Every command stays off while the scale bar is being dragged or while the current object is
    // still being created.
    if (context.scaleBarDragging || (o != nullptr && o->creating)) {
        return s;
    }
    const int selected = selectedCount();
    const bool reshape = reshapeMode();
    // Commands for a single object need exactly one selected object, and that object must be the
    // current one.
    const bool one = selected == 1 && o != nullptr && o->selected;
    s.copy = s.cut = selected > 0 && !reshape;
    s.remove = selected > 0;
    s.paste = !reshape && !clipboard_.empty() && clipboard_.front().pasteable;
    // canRotate lets an object type refuse rotation; a text box, for example, may not turn in some
    // fonts.
    s.rotate = one && !reshape && o->canRotate() && !context.drawingToolChosen;
    s.rotateChecked = rotateMode();
    // Reshape does not test reshape mode, so it stays enabled during reshaping and can be toggled
    // off.
    s.reshape = one && (o->kind() == AnnKind::Polygon || o->kind() == AnnKind::Polyline) &&
                !context.drawingToolChosen;
    s.reshapeChecked = reshape;
    s.property = one && !reshape;
    s.selectAll = !objects_.empty();
    return s;
}

}  // namespace lumo
