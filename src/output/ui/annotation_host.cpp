/*
 * Connects a still pane to an AnnotationSet. It owns the pane-sized bitmap the annotations are
 * drawn on, turns pointer events, keys and menu commands into calls on the set's objects, and
 * publishes copies of finished objects for other threads. setPicture and setView supply the clean
 * picture and the view mapping, and markDirty defers repainting until screen, a press, a move or a
 * double click calls rebuild. A press gathers the objects of a gesture in gesture_, and moves and
 * the release drive them. finishGesture then drops dead objects, republishes and emits changed.
 * snapshot reads only published_, guarded by publishedMutex_.
 */
#include "output/ui/annotation_host.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <new>
#include <vector>

#include "annotation/ann_text.h"
#include "annotation/ui/box_property_dialog.h"
#include "annotation/ui/line_property_dialog.h"
#include "annotation/ui/text_property_dialog.h"
#include "output/ui/visible_picture.h"

namespace lumo {

namespace {

// The dialogs of Property: line tools, box tools and text, each in its kind's mode.
std::optional<AnnProperties> runPropertyDialog(AnnKind kind, const AnnProperties& values,
                                               QWidget* parent) {
    // Each dialog is both the QDialog that runs and the typed object whose values() are read, so
    // it is passed twice; a rejected dialog gives nullopt.
    auto run = [](QDialog& dialog, auto& typed) -> std::optional<AnnProperties> {
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return typed.values();
    };
    switch (kind) {
        case AnnKind::Line:
        case AnnKind::Polyline:
        case AnnKind::Free: {
            const int mode = kind == AnnKind::Line ? 0 : kind == AnnKind::Polyline ? 1 : 2;
            CKroAnnoLineSet dialog(mode, values, parent);
            return run(dialog, dialog);
        }
        case AnnKind::Rectangle:
        case AnnKind::Ellipse:
        case AnnKind::Polygon: {
            const int mode = kind == AnnKind::Rectangle ? 0 : kind == AnnKind::Ellipse ? 1 : 2;
            CKroAnnoRectSet dialog(mode, values, parent);
            return run(dialog, dialog);
        }
        case AnnKind::Text: {
            CKroAnnoTextSet dialog(1, values, parent);
            return run(dialog, dialog);
        }
        // Any other kind has no dialog and behaves as Cancel.
        default:
            return std::nullopt;
    }
}

}  // namespace

AnnotationHost::AnnotationHost(QWidget* pane) : QObject(pane), pane_(pane) {
    // editProperties is a public member, so this default can be replaced after construction.
    editProperties = [this](AnnKind kind, const AnnProperties& values) {
        return runPropertyDialog(kind, values, pane_);
    };
}

void AnnotationHost::setPicture(const QImage* clean) {
    clean_ = clean;
    if (clean_ != nullptr) {
        // A null picture leaves the set's size as it was; screen then answers null anyway.
        set_.setPictureSize(clean_->width(), clean_->height());
    }
    markDirty();
}

void AnnotationHost::setView(const ViewGeometry& view) {
    const VisiblePicture shown = visiblePicture(view);
    const ViewRectF d = view.destination();
    const double scale = view.zoom() / 100.0;
    const QSize paneSize(view.paneWidth(), view.paneHeight());
    // Repeated calls with the same visible part, pane size and mapping return early, so an
    // unchanged view does not repaint the bitmap.
    if (shown.source == shown_.source && shown.target == shown_.target &&
        screen_.size() == paneSize && map_.scale == scale && map_.dx == d.left &&
        map_.dy == d.top) {
        return;
    }
    shown_ = shown;
    map_ = {scale, d.left, d.top};
    // The target rounded out to whole pixels and cut to the pane, so annotation drawing stays on
    // the shown picture.
    clip_ = shown.target.toAlignedRect() & QRect(QPoint(0, 0), paneSize);
    if (screen_.size() != paneSize) {
        // Reallocated only when the pane size changes. An empty pane gives a null image, which
        // makes screen and rebuild do nothing.
        screen_ = paneSize.isEmpty() ? QImage() : QImage(paneSize, QImage::Format_RGB32);
    }
    // Handles and tolerances are sized in screen pixels.
    set_.setView(1.0 / scale,
                 {static_cast<int>(shown.source.left()), static_cast<int>(shown.source.top())});
    markDirty();
}

void AnnotationHost::reset() {
    gesture_.clear();
    set_.clear();
    markDirty();
    // Publishing after the clear leaves snapshot with no objects.
    publish();
    emit changed();
}

void AnnotationHost::markDirty() {
    dirty_ = true;
}

const QImage* AnnotationHost::screen() {
    // The bitmap is only painted here when something marked it dirty, so repeated paints reuse it.
    if (clean_ == nullptr || clean_->isNull() || set_.empty() || screen_.isNull()) {
        return nullptr;
    }
    if (dirty_) {
        rebuild();
    }
    return &screen_;
}

void AnnotationHost::rebuild() {
    // Cleared first, so an early return still counts as rebuilt until the next markDirty.
    dirty_ = false;
    if (clean_ == nullptr || clean_->isNull() || screen_.isNull()) {
        return;
    }
    {
        // Its own scope ends the QPainter before QtAnnPainter draws on the same bitmap.
        QPainter p(&screen_);
        paintVisiblePicture(p, screen_.rect(), pane_->palette().button(), *clean_, shown_);
    }
    QtAnnPainter dc = painter();
    for (const auto& o : set_.objects()) {
        // The freshly painted picture carries no earlier XOR feedback, so each object drops its
        // record of it before anything is drawn.
        o->forgetFeedback();
        if (o->alive && !o->creating) {
            o->draw(dc);
        }
    }
    // A second pass puts handles and creation feedback over every object, not under objects later
    // in the list.
    for (const auto& o : set_.objects()) {
        if (o->selected && o->alive) {
            o->drawHandles(dc);
        } else if (o->creating) {
            o->drawCreationFeedback(dc);
        }
    }
}

AnnPoint AnnotationHost::limit(AnnPoint p) const {
    if (clean_ == nullptr || clean_->isNull()) {
        return p;
    }
    // Clamped to the last pixel on each side: on a 640-wide picture, x -5 becomes 0 and x 700
    // becomes 639.
    return {std::clamp(p.x, 0, clean_->width() - 1), std::clamp(p.y, 0, clean_->height() - 1)};
}

void AnnotationHost::publish() {
    // Only live, finished objects are cloned, outside the lock. The lock is held just for the
    // swap, and the old list, now in copies, is freed after the lock is released.
    std::vector<std::unique_ptr<AnnObject>> copies;
    copies.reserve(set_.objects().size());
    for (const auto& o : set_.objects()) {
        if (o->alive && !o->creating) {
            copies.push_back(o->clone());
        }
    }
    const std::lock_guard lock(publishedMutex_);
    published_.swap(copies);
}

std::vector<std::unique_ptr<AnnObject>> AnnotationHost::snapshot() const {
    const std::lock_guard lock(publishedMutex_);
    std::vector<std::unique_ptr<AnnObject>> copies;
    copies.reserve(published_.size());
    for (const auto& o : published_) {
        // Cloned again under the lock, so the caller owns copies that later publishes cannot
        // touch.
        copies.push_back(o->clone());
    }
    return copies;
}

bool AnnotationHost::hasAnnotations() const {
    return std::any_of(set_.objects().begin(), set_.objects().end(),
                       [](const auto& o) { return o->alive && !o->creating; });
}

void AnnotationHost::redraw() {
    markDirty();
    emit changed();
}

void AnnotationHost::endUnfinished() {
    if (set_.endUnfinished()) {
        gesture_.clear();
        markDirty();
        emit changed();
    }
}

// ---- Pointer -------------------------------------------------------------------------------

AnnObject* AnnotationHost::createObject(int tool, AnnPoint p) {
    // An allocation failure is reported with sub-code 1 and creates nothing.
    std::unique_ptr<AnnObject> object;
    try {
        object = makeObjectForTool(tool);
    } catch (const std::bad_alloc&) {
        if (reportError) {
            reportError(kAnnotationErrorCode, 1);
        }
        return nullptr;
    }
    if (!object) {
        return nullptr;
    }
    // Replacing the properties with the tool's defaults must not lose the vertices the new object
    // started with.
    const std::vector<AnnPoint> vertices = object->props().vertices;
    object->props() = propertiesForTool(tool, toolDefaults());
    object->props().vertices = vertices;
    AnnObject* added = set_.add(std::move(object));
    markDirty();
    // A text is completed at once through its dialog. On OK it takes the edited properties, keeps
    // its box, and is placed at p with the measured size. On Cancel it cancels its creation and
    // removeDead drops it. Either way no object is left to drag, so nullptr is returned.
    if (added->kind() == AnnKind::Text) {
        auto& text = static_cast<AnnText&>(*added);
        const std::optional<AnnProperties> edited = editProperties(AnnKind::Text, text.props());
        if (edited) {
            const std::vector<AnnPoint> box = text.props().vertices;
            text.props() = *edited;
            text.props().vertices = box;
            text.place(p, measureText(edited->font, edited->text));
        } else {
            text.cancelCreation();
        }
        set_.removeDead();
        publish();
        return nullptr;
    }
    return added;
}

bool AnnotationHost::press(AnnPoint raw, bool addToSelection) {
    if (clean_ == nullptr || clean_->isNull()) {
        return false;
    }
    const AnnPoint p = limit(raw);
    // Outside annotation mode every press acts as the select tool.
    const int tool = annotationMode() ? chosenTool() : ann_tool::kSelect;
    gesture_.clear();
    if (tool == ann_tool::kSelect) {
        // Selecting first ends any unfinished object.
        if (set_.endUnfinished()) {
            markDirty();
        }
        int part = ann_part::kNone;
        const int index = set_.objectAt(p, &part);
        if (index < 0) {
            if (set_.selectedCount() > 0) {
                set_.clearSelection();
                markDirty();
            }
        } else if (!set_.objects()[index]->selected || addToSelection) {
            set_.select(index, addToSelection);
            markDirty();
        } else {
            set_.select(index, true);  // already selected: it becomes current
        }
        // The bitmap must be current before mouseDown XOR-draws feedback on it; a later rebuild
        // would wipe that feedback and break its erasing.
        if (dirty_) {
            rebuild();
        }
        if (index >= 0) {
            AnnObject* current = set_.currentObject();
            // An object whose edit mode is not Normal is dragged alone; in Normal mode every
            // selected object joins the gesture.
            const bool single = current->mode != AnnEditMode::Normal;
            for (const auto& o : set_.objects()) {
                if (o->selected && (!single || o.get() == current)) {
                    gesture_.push_back(o.get());
                }
            }
        }
        if (!gesture_.empty()) {
            QtAnnPainter dc = painter();
            for (AnnObject* o : gesture_) {
                o->mouseDown(dc, p, part);
            }
        }
        emit changed();
        return true;
    }

    if (set_.selectedCount() > 0) {
        set_.clearSelection();
        markDirty();
    }
    AnnObject* current = set_.currentObject();
    const AnnKind kind = kindForTool(tool);
    // Tools from kPolygon upward take several presses, so a press continues the current unfinished
    // object of the same kind instead of starting a new one.
    const bool multiPoint = tool >= ann_tool::kPolygon;
    if (!(multiPoint && current != nullptr && current->creating && current->kind() == kind)) {
        if (set_.endUnfinished()) {
            markDirty();
        }
        current = createObject(tool, p);
    }
    if (dirty_) {
        rebuild();
    }
    if (current != nullptr) {
        QtAnnPainter dc = painter();
        current->mouseDown(dc, p);
        gesture_.push_back(current);
    }
    emit changed();
    return true;
}

void AnnotationHost::move(AnnPoint raw, bool leftDown, bool shift) {
    if (clean_ == nullptr || set_.empty()) {
        return;
    }
    const AnnPoint p = limit(raw);
    if (dirty_) {
        rebuild();
    }
    QtAnnPainter dc = painter();
    // With the button down the gesture's objects are dragged; with it up only an object being
    // created follows the pointer.
    if (leftDown && !gesture_.empty()) {
        for (AnnObject* o : gesture_) {
            o->mouseDrag(dc, p, shift);
        }
        emit changed();
    } else if (!leftDown) {
        AnnObject* current = set_.currentObject();
        if (current != nullptr && current->creating) {
            current->mouseHover(dc, p);
            emit changed();
        }
    }
}

void AnnotationHost::release(AnnPoint raw) {
    if (gesture_.empty()) {
        return;
    }
    const AnnPoint p = limit(raw);
    {
        // The painter ends with this scope, before finishGesture republishes and repaints.
        QtAnnPainter dc = painter();
        for (AnnObject* o : gesture_) {
            o->mouseUp(dc, p);
        }
    }
    finishGesture();
}

void AnnotationHost::finishGesture() {
    gesture_.clear();
    set_.removeDead();
    markDirty();
    publish();
    emit changed();
}

void AnnotationHost::doubleClick(AnnPoint raw) {
    AnnObject* current = set_.currentObject();
    if (current == nullptr || !current->creating) {
        return;
    }
    if (dirty_) {
        rebuild();
    }
    QtAnnPainter dc = painter();
    current->mouseDoubleClick(dc, limit(raw));
    // A double click that completes the object ends the gesture; otherwise creation goes on.
    if (!current->creating) {
        finishGesture();
    }
}

// ---- Commands ------------------------------------------------------------------------------

AnnCommandState AnnotationHost::commandState() const {
    AnnCommandContext context;
    // Command enabling depends on a scale bar drag in progress and on a drawing tool being active.
    context.scaleBarDragging = scaleBarDragging();
    context.drawingToolChosen = annotationMode() && chosenTool() != ann_tool::kSelect;
    return set_.commandState(context);
}

void AnnotationHost::copy() {
    if (!commandState().copy) {
        return;
    }
    // Copy, cut, remove and paste failures are all reported with sub-code 2.
    if (!set_.copy() && reportError) {
        reportError(kAnnotationErrorCode, 2);
    }
}

void AnnotationHost::cut() {
    if (!commandState().cut) {
        return;
    }
    if (!set_.cut() && reportError) {
        reportError(kAnnotationErrorCode, 2);
    }
    // Runs even after a failed cut, republishing and repainting whatever the set now holds.
    finishGesture();
}

void AnnotationHost::remove() {
    if (!commandState().remove) {
        return;
    }
    bool redraw = false;
    // remove sets redraw when it changed the objects, and only then is the gesture finished.
    if (!set_.remove(redraw) && reportError) {
        reportError(kAnnotationErrorCode, 2);
    }
    if (redraw) {
        finishGesture();
    }
}

void AnnotationHost::paste() {
    if (!commandState().paste) {
        return;
    }
    if (!set_.paste() && reportError) {
        reportError(kAnnotationErrorCode, 2);
    }
    finishGesture();
}

void AnnotationHost::toggleRotate() {
    const AnnCommandState s = commandState();
    // Allowed when rotating can be switched on or is already on, so the same command also switches
    // it off.
    if (s.rotate || s.rotateChecked) {
        set_.toggleRotate();
    }
}

void AnnotationHost::toggleReshape() {
    const AnnCommandState s = commandState();
    if (s.reshape || s.reshapeChecked) {
        set_.toggleReshape();
        markDirty();  // the handles change
        emit changed();
    }
}

void AnnotationHost::selectAll() {
    if (!commandState().selectAll) {
        return;
    }
    set_.selectAll();
    markDirty();
    emit changed();
}

void AnnotationHost::applyProperties(AnnObject& object, const AnnProperties& edited) {
    if (object.kind() == AnnKind::Text) {
        static_cast<AnnText&>(object).applyProperties(edited,
                                                      measureText(edited.font, edited.text));
        return;
    }
    AnnProperties& p = object.props();
    // Other kinds keep their geometry (vertices, angle and q) and take every other edited field; a
    // text is re-laid out from its newly measured text instead.
    const AnnProperties geometry = p;
    p = edited;
    p.vertices = geometry.vertices;
    p.angle = geometry.angle;
    p.q = geometry.q;
}

void AnnotationHost::property() {
    if (!commandState().property) {
        return;
    }
    AnnObject* current = set_.currentObject();
    // dialogFailed is cleared before the dialog opens. saveBackup is called only on OK, and before
    // the properties change.
    current->dialogFailed = false;
    if (const std::optional<AnnProperties> edited =
            editProperties(current->kind(), current->props())) {
        current->saveBackup();
        applyProperties(*current, *edited);
    }
    // Runs on Cancel too, republishing and repainting.
    finishGesture();
}

namespace {

// The annotation commands of the pane's menu and keyboard, declared once.
struct AnnCommand {
    const char* name;
    const char* text;
    QKeySequence keys;
    // The member both key() and the menu action call.
    void (AnnotationHost::*run)();
    // Only the menu uses enabled; key() leaves the check to the command itself.
    bool (*enabled)(const AnnCommandState&);
    bool (*checked)(const AnnCommandState&) = nullptr;  // null: not a state
    bool separatorAfter = false;
};

const std::vector<AnnCommand>& annCommands() {
    // Built once on first use. The order is the menu's order, with separators after Delete and
    // Property.
    static const std::vector<AnnCommand> commands = {
        {"annCopy", "Copy", QKeySequence(QStringLiteral("Ctrl+C")), &AnnotationHost::copy,
         [](const AnnCommandState& s) { return s.copy; }},
        {"annCut", "Cut", QKeySequence(QStringLiteral("Ctrl+X")), &AnnotationHost::cut,
         [](const AnnCommandState& s) { return s.cut; }},
        {"annPaste", "Paste", QKeySequence(QStringLiteral("Ctrl+V")), &AnnotationHost::paste,
         [](const AnnCommandState& s) { return s.paste; }},
        {"annDelete", "Delete", QKeySequence(Qt::Key_Delete), &AnnotationHost::remove,
         [](const AnnCommandState& s) { return s.remove; }, nullptr, true},
        {"annReshape", "Reshape", QKeySequence(), &AnnotationHost::toggleReshape,
         [](const AnnCommandState& s) { return s.reshape || s.reshapeChecked; },
         [](const AnnCommandState& s) { return s.reshapeChecked; }},
        {"annRotate", "Rotate", QKeySequence(QStringLiteral("Ctrl+T")),
         &AnnotationHost::toggleRotate,
         [](const AnnCommandState& s) { return s.rotate || s.rotateChecked; },
         [](const AnnCommandState& s) { return s.rotateChecked; }},
        {"annProperty", "Property", QKeySequence(), &AnnotationHost::property,
         [](const AnnCommandState& s) { return s.property; }, nullptr, true},
        {"annSelectAll", "Select All", QKeySequence(QStringLiteral("Ctrl+A")),
         &AnnotationHost::selectAll, [](const AnnCommandState& s) { return s.selectAll; }},
    };
    return commands;
}

}  // namespace

// The keys act whatever the menu would allow; each command checks its own state.
bool AnnotationHost::key(QKeyEvent* event) {
    // A keypad key counts as the same key.
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (const AnnCommand& command : annCommands()) {
        // Commands without keys (Reshape, Property) never match.
        if (!command.keys.isEmpty() && command.keys == pressed) {
            (this->*command.run)();
            return true;
        }
    }
    return false;
}

QMenu* AnnotationHost::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("Annotation"), parent);
    menu->setObjectName(QStringLiteral("annotationMenu"));
    const AnnCommandState s = commandState();
    for (const AnnCommand& command : annCommands()) {
        QAction* a = menu->addAction(QString::fromLatin1(command.text));
        a->setObjectName(QString::fromLatin1(command.name));
        // Shown beside the text; the pane's key handling runs it, so it is not bound here.
        a->setShortcut(command.keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setEnabled(command.enabled(s));
        if (command.checked != nullptr) {
            a->setCheckable(true);
            a->setChecked(command.checked(s));
        }
        // The menu action calls the same member as the key, and that member checks the state again
        // when run.
        connect(a, &QAction::triggered, this, command.run);
        if (command.separatorAfter) {
            menu->addSeparator();
        }
    }
    return menu;
}

void AnnotationHost::openMenu(const QPoint& globalPos) {
    const AnnObject* current = set_.currentObject();
    if (current != nullptr && current->creating) {
        return;
    }
    QMenu* menu = makeMenu(pane_);
    // popup returns at once, so the menu deletes itself once hidden.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPos);
}

}  // namespace lumo
