#include "app/ui/frame_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>

#include "app/ui/control_panel.h"
#include "app/ui/main_frame.h"

// Resources in a static library are registered by hand (outside any namespace).
static void initLumoResources() {
    Q_INIT_RESOURCE(lumo);
}

namespace lumo {

namespace {

struct CommandLook {
    CommandId command;
    const char* themeName;  // freedesktop icon naming
    const char* fallback;   // :/icons/<fallback>.svg; null: no icon
    QKeySequence shortcut;
    const char* tip = nullptr;  // the toolbar button's tooltip; null: its short text
};

// Commands shared by a menu and the toolbar carry one action, so one entry serves both.
std::vector<CommandLook> commandLooks() {
    return {
        {CommandId::Open, "document-open", "open", QKeySequence::Open, "Open a picture file"},
        {CommandId::Save, "document-save", "save", QKeySequence::Save,
         "Save the picture on screen"},
        {CommandId::SaveAs, "document-save-as", "save",
         QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
        // Ctrl+P belongs to the hidden print command, which repeats the last kind printed.
        {CommandId::Print, "document-print", "print", {}, "Print the picture on screen"},
        {CommandId::PrintPreview,
         "document-print-preview",
         "print-preview",
         {},
         "Show the page as it will be printed"},
        {CommandId::Delete,
         "edit-delete",
         "delete",
         {},
         "Delete the pictures checked in the thumbnail strip"},
        {CommandId::Exit, "application-exit", nullptr, QKeySequence(QStringLiteral("Ctrl+Q"))},
        {CommandId::Retouch, "", "retouch", {}, "Retouch the picture on screen"},
        {CommandId::StillZoomIn, "zoom-in", "zoom-in", QKeySequence::ZoomIn},
        {CommandId::StillZoomOut, "zoom-out", "zoom-out", QKeySequence::ZoomOut},
        {CommandId::StillFitToScreen, "zoom-fit-best", "zoom-fit",
         QKeySequence(QStringLiteral("Ctrl+0"))},
        {CommandId::StillFullScreen, "view-fullscreen", "full-screen", QKeySequence(Qt::Key_F11)},
        {CommandId::RefreshThumbnails, "view-refresh", "refresh", QKeySequence(Qt::Key_F5)},
        {CommandId::ZoomRect,
         "zoom-select",
         "zoom-rect",
         {},
         "Zoom tool: drag a rectangle on the picture to enlarge it"},
        {CommandId::LiveOn, "camera-video", "live", QKeySequence(QStringLiteral("Ctrl+L"))},
        {CommandId::LiveZoomIn, "zoom-in", "zoom-in", QKeySequence(QStringLiteral("Ctrl+Shift+="))},
        {CommandId::LiveZoomOut, "zoom-out", "zoom-out",
         QKeySequence(QStringLiteral("Ctrl+Shift+-"))},
        {CommandId::LiveFitToScreen, "zoom-fit-best", "zoom-fit",
         QKeySequence(QStringLiteral("Ctrl+Shift+0"))},
        {CommandId::LiveFullScreen, "view-fullscreen", "full-screen",
         QKeySequence(QStringLiteral("Shift+F11"))},
        {CommandId::DisplayRight, "", "swap-displays", {}},
        {CommandId::About, "help-about", "about", {}, "Show the program's version"},
        {CommandId::AnnotationTool, "", "annotation", {}, "Draw notes and shapes on the picture"},
        {CommandId::ScaleTool, "", "scale", {}, "Show a calibrated scale bar"},
        {CommandId::MainPaneZoomIn, "zoom-in", "zoom-in", {}, "Enlarge the left picture"},
        {CommandId::MainPaneZoomOut, "zoom-out", "zoom-out", {}, "Reduce the left picture"},
        {CommandId::MainPaneFitToScreen,
         "zoom-fit-best",
         "zoom-fit",
         {},
         "Fit the left picture into its pane"},
        {CommandId::MainPaneFullScreen,
         "view-fullscreen",
         "full-screen",
         {},
         "Show the left picture on the whole screen"},
        {CommandId::ArrowTool,
         "",
         "pointer",
         {},
         "Pointer tool: click the picture without zooming or moving it"},
        {CommandId::HandTool, "", "hand", {}, "Hand tool: drag the enlarged picture to move it"},
        {CommandId::RightButton,
         "",
         "swap-displays",
         {},
         "Live view on the right (click to swap the two panes)"},
        {CommandId::LiveButton,
         "camera-video",
         "live",
         {},
         "Live view runs while pressed (click to start or stop it)"},
        {CommandId::SubPaneZoomIn, "zoom-in", "zoom-in", {}, "Enlarge the right picture"},
        {CommandId::SubPaneZoomOut, "zoom-out", "zoom-out", {}, "Reduce the right picture"},
        {CommandId::SubPaneFitToScreen,
         "zoom-fit-best",
         "zoom-fit",
         {},
         "Fit the right picture into its pane"},
        {CommandId::SubPaneFullScreen,
         "view-fullscreen",
         "full-screen",
         {},
         "Show the right picture on the whole screen"},
    };
}

}  // namespace

QIcon FrameIcon(const QString& themeName, const QString& fallback) {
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

void DecorateFrameActions(CMainFrame& frame) {
    for (const CommandLook& look : commandLooks()) {
        QAction* action = frame.Action(look.command);
        if (action == nullptr) {
            continue;
        }
        if (look.fallback != nullptr) {
            action->setIcon(
                FrameIcon(QString::fromLatin1(look.themeName), QString::fromLatin1(look.fallback)));
        }
        if (!look.shortcut.isEmpty()) {
            action->setShortcut(look.shortcut);
        }
        if (look.tip != nullptr && !action->shortcut().isEmpty()) {
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                QString::fromLatin1(look.tip),
                action->shortcut().toString(QKeySequence::NativeText)));
        } else if (look.tip != nullptr) {
            action->setToolTip(QString::fromLatin1(look.tip));
        } else if (!action->shortcut().isEmpty()) {
            // The button's tooltip names its shortcut, the way the menu shows it.
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                action->iconText(), action->shortcut().toString(QKeySequence::NativeText)));
        }
    }
    if (QToolBar* bar = frame.findChild<QToolBar*>(QStringLiteral("toolBar"))) {
        // Pictures with the short texts as tooltips keep the bar within a 1280-pixel window.
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(20, 20));
    }
    frame.setWindowIcon(ProgramIcon());

    // EXPOSURE from the keyboard, as long as the window's contents take input (not while an
    // operation runs or the full-screen window is up).
    if (CKroMainControlView* panel = frame.ControlPanel()) {
        auto* exposure = new QAction(QStringLiteral("EXPOSURE"), &frame);
        exposure->setObjectName(QStringLiteral("exposureShortcut"));
        exposure->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
        exposure->setShortcutContext(Qt::WindowShortcut);
        // Like the button itself, which sits in the window's contents.
        QObject::connect(exposure, &QAction::triggered, panel, [&frame, panel] {
            if (frame.IsInterfaceEnabled()) {
                panel->OnExposureButton();
            }
        });
        frame.addAction(exposure);
    }
}

void FitFrameToWorkArea(CMainFrame& frame, const QRect& workArea) {
    QRect work = workArea;
    if (work.isEmpty() && frame.screen() != nullptr) {
        work = frame.screen()->availableGeometry();
    }
    if (work.isEmpty()) {
        return;
    }
    // The title bar is not known before the window is shown: a typical height is allowed for.
    // The large layout is made to fill a 1280-pixel width exactly, so no border is.
    constexpr int kTitleBarHeight = 32;
    const QSize room(work.width(), work.height() - kTitleBarHeight);
    const QSize full = frame.sizeHint();
    if (full.width() <= room.width() && full.height() <= room.height()) {
        return;
    }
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
