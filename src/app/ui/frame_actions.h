#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

namespace lumo {

class CMainFrame;

// Icons and keyboard shortcuts of the main frame's commands: icons come from the desktop's icon
// theme with the program's own drawings as the fallback, shortcuts follow what desktop users
// expect (Ctrl+O, Ctrl++, F11...). The EXPOSURE button gets a shortcut of its own.
void DecorateFrameActions(CMainFrame& frame);

// A frame larger than the work area (a 1280x800 screen, or 200 % scaling) shows its panes in
// a scroll area and takes the work area's size; a frame that fits is left as it is.
void FitFrameToWorkArea(CMainFrame& frame, const QRect& workArea);

// The theme's icon `themeName`, else the program's drawing `fallback` (a name under :/icons/).
QIcon FrameIcon(const QString& themeName, const QString& fallback);

// The program's own icon (window and desktop entry).
QIcon ProgramIcon();

}  // namespace lumo
