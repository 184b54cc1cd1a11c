/*
 * Builds one QAction per row of the action table, owned by the window, and keeps them in a vector
 * whose index matches the row index, so lookups by name and the enabling rules both walk the table
 * and use the same position. Handlers are connected by name with Bind; AttachUnplaced then gives
 * the window any shortcut that no menu or toolbar carries, and Bind's wrapper holds such
 * shortcut-only commands back while the window is not usable. The file also builds icons from the
 * theme with bundled drawings as the fallback, and shrinks a frame that is too large for its work
 * area into a scroll area.
 */
#include "app/ui/frame_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

#include "app/ui/main_frame.h"

// Resources in a static library are registered by hand (outside any namespace).
static void initLumoResources() {
    Q_INIT_RESOURCE(lumo);
}

namespace lumo {

namespace {

QString latin(const char* text) {
    return text == nullptr ? QString() : QString::fromLatin1(text);
}

// "&Open" -> "Open": the toolbar's text where the table gives no short one.
QString withoutMnemonic(QString text) {
    // Removes each ampersand that is not followed by another one: "&Open" gives "Open", and "A&&B"
    // gives "A&B", because the first of the pair is kept and the second is removed.
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

}  // namespace

FrameActions::FrameActions(QWidget& window, std::function<bool()> usable)
    : m_window(window), m_usable(std::move(usable)) {
    for (const FrameActionRow& row : frameActionRows()) {
        // The window is the parent, so the window deletes the action; push_back below keeps
        // m_actions[i] paired with row i.
        auto* action = new QAction(latin(row.text), &window);
        action->setObjectName(latin(row.name));
        action->setIconText(row.shortText != nullptr ? latin(row.shortText)
                                                     : withoutMnemonic(latin(row.text)));
        if (row.keys != nullptr) {
            // "Ctrl++; Ctrl+=" yields two sequences; shortcut() returns the first, which is the
            // one the tooltip below names.
            action->setShortcuts(QKeySequence::listFromString(latin(row.keys)));
        }
        if (row.fallbackIcon != nullptr) {
            action->setIcon(FrameIcon(latin(row.themeIcon), latin(row.fallbackIcon)));
        }
        const QString tip = row.tip != nullptr ? latin(row.tip) : action->iconText();
        // The button's tooltip names its shortcut, the way the menu shows it.
        action->setToolTip(action->shortcut().isEmpty()
                               ? tip
                               : QStringLiteral("%1 (%2)").arg(
                                     tip, action->shortcut().toString(QKeySequence::NativeText)));
        if (row.tip != nullptr) {
            action->setStatusTip(tip);
        }
        action->setCheckable(row.checkable);
        // Rows with another enabling rule start disabled and stay so until UpdateEnabling is
        // called.
        action->setEnabled(row.enabling == ActionEnabling::Always);
        m_actions.push_back(action);
    }
}

QAction* FrameActions::Find(std::string_view name) const {
    const auto rows = frameActionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (name == rows[i].name) {
            return m_actions[i];
        }
    }
    return nullptr;
}

void FrameActions::Bind(std::string_view name, std::function<void()> handler) {
    QAction* action = Find(name);
    Q_ASSERT(action != nullptr);
    if (action == nullptr) {
        return;
    }
    QObject::connect(
        action, &QAction::triggered, &m_window, [this, action, handler = std::move(handler)] {
            // A shortcut of the window itself fires while the window's contents are
            // disabled; such a command waits for them, as its button would.
            const QObjectList owners = action->associatedObjects();
            // The command counts as shortcut-only when its one associated object is the window, as
            // AttachUnplaced leaves it; an action that is also in a menu or on the toolbar runs
            // without the check, and so does any action when no `usable` function was given.
            const bool shortcutOnly = owners.size() == 1 && owners.front() == &m_window;
            if (!shortcutOnly || !m_usable || m_usable()) {
                handler();
            }
        });
}

void FrameActions::AttachUnplaced() {
    for (QAction* action : m_actions) {
        // The test looks at the associations at call time, so this is called after the menus and
        // toolbar are built; otherwise an action placed later would also sit on the window.
        if (action->associatedObjects().isEmpty() && !action->shortcut().isEmpty()) {
            m_window.addAction(action);
        }
    }
}

void FrameActions::UpdateEnabling(bool picture, bool keptShot) {
    const auto rows = frameActionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        switch (rows[i].enabling) {
            case ActionEnabling::Always:
                break;
            case ActionEnabling::WithPicture:
                m_actions[i]->setEnabled(picture);
                break;
            case ActionEnabling::WithKeptShot:
                m_actions[i]->setEnabled(keptShot);
                break;
        }
    }
}

QIcon FrameIcon(const QString& themeName, const QString& fallback) {
    // Registers the bundled resources before any ":/" path is read. An empty fallback leaves `own`
    // a null icon.
    initLumoResources();
    QIcon own;
    if (!fallback.isEmpty()) {
        own = QIcon(QStringLiteral(":/icons/%1.svg").arg(fallback));
    }
    return themeName.isEmpty() ? own : QIcon::fromTheme(themeName, own);
}

QIcon ProgramIcon() {
    initLumoResources();
    return QIcon::fromTheme(QStringLiteral("lumo1c"), QIcon(QStringLiteral(":/lumo1c.svg")));
}

void FitFrameToWorkArea(CMainFrame& frame, const QRect& workArea) {
    QRect work = workArea;
    // An empty workArea falls back to the frame's screen; if that is empty too, the frame is left
    // unchanged.
    if (work.isEmpty() && frame.screen() != nullptr) {
        work = frame.screen()->availableGeometry();
    }
    if (work.isEmpty()) {
        return;
    }
    // The title bar is not known before the window is shown: a typical height is allowed for.
    // The large layout is made to fill a 1280-pixel width exactly, so no border is.
    constexpr int kTitleBarHeight = 32;
    // Example: a 1280x800 work area leaves a 1280x768 room; a 1280x900 hint does not fit, so the
    // frame is fixed at 1280x768 and placed at the work area's left edge (zero horizontal margin).
    const QSize room(work.width(), work.height() - kTitleBarHeight);
    const QSize full = frame.sizeHint();
    if (full.width() <= room.width() && full.height() <= room.height()) {
        return;
    }
    // takeCentralWidget hands the panes back to the caller, and the scroll area then takes them as
    // its widget.
    QWidget* panes = frame.takeCentralWidget();
    auto* scroll = new QScrollArea(&frame);
    scroll->setObjectName(QStringLiteral("paneScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(panes);
    frame.setCentralWidget(scroll);
    frame.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    frame.setFixedSize(full.boundedTo(room));
    frame.move(work.left() + std::max(0, (room.width() - frame.width()) / 2),
               work.top() + std::max(0, (room.height() - frame.height()) / 2));
}

}  // namespace lumo
