// Icons, shortcuts and the window on small screens.

#include "app/ui/frame_actions.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include <map>

#include "app/ui/frame_fixture.h"

namespace lumo {
namespace {

class FrameActionsTest : public FrameFixture {};

TEST_F(FrameActionsTest, ToolbarAndMenuCommandsHavePicturesAndTheUsualShortcuts) {
    writeProgramIni();
    CMainFrame& frame = start();
    for (CommandId command :
         {CommandId::Open, CommandId::Save, CommandId::Print, CommandId::MainPaneZoomIn,
          CommandId::MainPaneFullScreen, CommandId::SubPaneFullScreen, CommandId::LiveButton,
          CommandId::HandTool, CommandId::About}) {
        QAction* action = frame.Action(command);
        ASSERT_NE(action, nullptr) << commandNumber(command);
        EXPECT_FALSE(action->icon().isNull()) << commandNumber(command);
        EXPECT_FALSE(action->icon().pixmap(20, 20).isNull()) << commandNumber(command);
    }
    const std::pair<CommandId, QKeySequence> shortcuts[] = {
        {CommandId::Open, QKeySequence::Open},
        {CommandId::StillZoomIn, QKeySequence::ZoomIn},
        {CommandId::StillZoomOut, QKeySequence::ZoomOut},
        {CommandId::StillFullScreen, QKeySequence(Qt::Key_F11)},
        {CommandId::LiveFullScreen, QKeySequence(QStringLiteral("Shift+F11"))},
        {CommandId::LiveOn, QKeySequence(QStringLiteral("Ctrl+L"))},
    };
    for (const auto& [command, keys] : shortcuts) {
        EXPECT_EQ(frame.Action(command)->shortcut(), keys) << commandNumber(command);
    }
    // No two commands share a shortcut.
    std::map<QString, int> seen;
    for (QAction* action : frame.findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) {
            EXPECT_EQ(++seen[action->shortcut().toString()], 1)
                << action->shortcut().toString().toStdString();
        }
    }
    EXPECT_FALSE(frame.windowIcon().isNull());
    EXPECT_FALSE(ProgramIcon().pixmap(48, 48).isNull());
}

TEST_F(FrameActionsTest, KeysDriveLiveAndTheExposureButton) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.activateWindow();
    QTest::keyClick(&frame, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(frame.IsLiveRunning());
    QTest::keyClick(&frame, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(frame.IsLiveRunning());

    QAction* exposure = frame.findChild<QAction*>(QStringLiteral("exposureShortcut"));
    ASSERT_NE(exposure, nullptr);
    EXPECT_EQ(exposure->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc_->m_lastResult.load() == 1; }, 60000));
    EXPECT_TRUE(waitUntilIdle(frame));
    EXPECT_FALSE(frame.Buffers().GetCurrentStill().isNull());
}

// A 1280x800 screen takes the window as it is; a 1920x1080 one at 200 % (960x540 in
// device-independent pixels) gets it at the screen's size with the panes scrolling.
TEST_F(FrameActionsTest, TheWindowFitsSmallWorkAreasAndScrollsItsPanesWhenItMust) {
    writeProgramIni();
    for (const QRect work : {QRect(0, 0, 1280, 800), QRect(0, 0, 960, 540)}) {
        SCOPED_TRACE(work.height());
        CMainFrame& frame = start({}, work);
        // The window's own area; the desktop adds its border and title bar around it.
        EXPECT_LE(frame.width(), work.width());
        EXPECT_LE(frame.height(), work.height());
        EXPECT_GE(frame.x(), work.x());
        EXPECT_GE(frame.y(), work.y());
        auto* scroll = qobject_cast<QScrollArea*>(frame.centralWidget());
        if (work.height() == 800) {
            EXPECT_EQ(scroll, nullptr);
        } else {
            ASSERT_NE(scroll, nullptr);
            // The control panel at the bottom right can be scrolled into view.
            scroll->ensureWidgetVisible(frame.ControlPane());
            EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
            EXPECT_GT(scroll->horizontalScrollBar()->value(), 0);
        }
        frame_.reset();
        doc_.reset();
    }
}

}  // namespace
}  // namespace lumo
