#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

#include "app/ui/frame_action_table.h"

class QAction;
class QWidget;

namespace lumo {

class CMainFrame;

// The main window's actions, made once from the action table: icons from the desktop's icon
// theme with the program's own drawings as the fallback, shortcuts and tips as declared. Menus,
// the toolbar, the features that handle a command and tests find an action by its name.
class FrameActions {
public:
    // Commands reached only by a shortcut run while `usable` says the window takes input.
    FrameActions(QWidget& window, std::function<bool()> usable);

    // The action of that name; null for a name the table does not declare.
    QAction* Find(std::string_view name) const;
    // Runs `handler` when the action is triggered (a second call adds a second handler).
    void Bind(std::string_view name, std::function<void()> handler);
    // Actions with a shortcut that no menu or toolbar shows go to the window itself.
    void AttachUnplaced();
    // Applies the enabling rules.
    void UpdateEnabling(bool picture, bool keptShot);
    // Every action of the table, in the table's order (m_actions[i] is row i).
    const std::vector<QAction*>& All() const { return m_actions; }

private:
    QWidget& m_window;
    std::function<bool()> m_usable;
    std::vector<QAction*> m_actions;
};

// A frame larger than the work area (a 1280x800 screen, or 200 % scaling) shows its panes in
// a scroll area and takes the work area's size; a frame that fits is left as it is.
void FitFrameToWorkArea(CMainFrame& frame, const QRect& workArea);

// The theme's icon `themeName`, else the program's drawing `fallback` (a name under :/icons/).
QIcon FrameIcon(const QString& themeName, const QString& fallback);

// The program's own icon (window and desktop entry).
QIcon ProgramIcon();

}  // namespace lumo
