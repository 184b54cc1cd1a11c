// Icons, shortcuts and the window on small screens.

#include "app/ui/frame_actions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

#include <map>

#include "app/ui/frame_fixture.h"
#include "app/ui/user_guide.h"

namespace lumo {
namespace {

class FrameActionsTest : public FrameFixture {};

// The keys a combination is typed with on a US layout: "Ctrl++" is Ctrl+Shift+=, so it clashes
// with a command on Ctrl+Shift+=.
QString physicalKeys(const QKeyCombination& combination) {
    static const std::map<int, int> unshifted = {
        {'+', '='}, {'_', '-'},  {')', '0'}, {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'},
        {'%', '5'}, {'^', '6'},  {'&', '7'}, {'*', '8'}, {'(', '9'}, {'{', '['}, {'}', ']'},
        {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'}, {'|', '\\'}};
    int key = combination.key();
    Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (const auto it = unshifted.find(key); it != unshifted.end()) {
        key = it->second;
        modifiers |= Qt::ShiftModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString();
}

TEST_F(FrameActionsTest, ToolbarAndMenuCommandsHavePicturesAndTheUsualShortcuts) {
    writeProgramIni();
    CMainFrame& frame = start();
    for (const char* name : {action::kOpen, action::kSave, action::kPrint, action::kMainZoomIn,
                             action::kMainFullScreen, action::kSubFullScreen, action::kLiveButton,
                             action::kHandTool, action::kAbout}) {
        QAction* command = frame.Action(name);
        ASSERT_NE(command, nullptr) << name;
        EXPECT_FALSE(command->icon().isNull()) << name;
        EXPECT_FALSE(command->icon().pixmap(20, 20).isNull()) << name;
    }
    const std::pair<const char*, QList<QKeySequence>> shortcuts[] = {
        {action::kOpen, {QKeySequence(QStringLiteral("Ctrl+O"))}},
        {action::kStillZoomIn,
         {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))}},
        {action::kStillZoomOut, {QKeySequence(QStringLiteral("Ctrl+-"))}},
        {action::kStillFit, {QKeySequence(QStringLiteral("Ctrl+0"))}},
        {action::kStillFullScreen, {QKeySequence(Qt::Key_F11)}},
        {action::kLiveFullScreen, {QKeySequence(QStringLiteral("Shift+F11"))}},
        {action::kLiveOn, {QKeySequence(QStringLiteral("Ctrl+L"))}},
        {action::kPlainPrint, {QKeySequence(QStringLiteral("Ctrl+P"))}},
        {action::kUserGuide, {QKeySequence(Qt::Key_F1)}},
    };
    for (const auto& [name, keys] : shortcuts) {
        EXPECT_EQ(frame.Action(name)->shortcuts(), keys) << name;
    }
    EXPECT_FALSE(frame.windowIcon().isNull());
    EXPECT_FALSE(ProgramIcon().pixmap(48, 48).isNull());
}

// Every shortcut of the window, counted by the keys the user presses: two commands on one set of
// keys make Qt run neither ("Ambiguous shortcut overload").
TEST_F(FrameActionsTest, NoTwoCommandsShareTheKeysThatTypeTheirShortcut) {
    writeProgramIni();
    CMainFrame& frame = start();
    std::map<QString, QStringList> owners;
    for (QAction* command : frame.findChildren<QAction*>()) {
        for (const QKeySequence& keys : command->shortcuts()) {
            owners[physicalKeys(keys[0])] << command->objectName();
        }
    }
    ASSERT_FALSE(owners.empty());
    for (const auto& [keys, names] : owners) {
        EXPECT_EQ(names.size(), 1) << keys.toStdString() << ": " << names.join(u' ').toStdString();
    }
}

// The picture zooms from the keyboard on every key the README names, and live zoom on its own.
TEST_F(FrameActionsTest, ZoomKeysReachTheirCommands) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.activateWindow();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
    } presses[] = {
        {Qt::Key_Plus, Qt::ControlModifier, action::kStillZoomIn},
        {Qt::Key_Equal, Qt::ControlModifier, action::kStillZoomIn},
        {Qt::Key_Minus, Qt::ControlModifier, action::kStillZoomOut},
        {Qt::Key_0, Qt::ControlModifier, action::kStillFit},
        {Qt::Key_Equal, Qt::ControlModifier | Qt::AltModifier, action::kLiveZoomIn},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::AltModifier, action::kLiveZoomOut},
        {Qt::Key_0, Qt::ControlModifier | Qt::AltModifier, action::kLiveFit},
    };
    for (const auto& press : presses) {
        QSignalSpy triggered(frame.Action(press.command), &QAction::triggered);
        QTest::keyClick(&frame, press.key, press.modifiers);
        EXPECT_EQ(triggered.count(), 1) << press.command << " " << press.key;
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.filter(QStringLiteral("Ambiguous")).isEmpty())
        << warnings.join(u'\n').toStdString();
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

    QAction* exposure = frame.Action(action::kExposure);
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

// Help > User Guide finds the guide beside a build tree's program and under an installed
// program's prefix, and nothing where neither holds it.
TEST(UserGuideTest, TheGuideIsFoundBesideTheProgramOrUnderItsPrefix) {
    const struct {
        const char* guide;  // where the guide lies under the root; null: nowhere
        const char* found;  // what is found; null: nothing
    } cases[] = {
        {"bin/doc/user-guide.md", "bin/doc/user-guide.md"},
        {"share/doc/lumo1c/user-guide.md", "share/doc/lumo1c/user-guide.md"},
        {"bin/user-guide.md", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guide != nullptr ? c.guide : "none");
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
        if (c.guide != nullptr) {
            const QString guide = root.filePath(QString::fromLatin1(c.guide));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(guide).path()));
            QFile file(guide);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString found = userGuidePath(root.filePath(QStringLiteral("bin/Lumo1c")));
        if (c.found == nullptr) {
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        } else {
            EXPECT_EQ(found,
                      QFileInfo(root.filePath(QString::fromLatin1(c.found))).canonicalFilePath());
        }
    }
}

}  // namespace
}  // namespace lumo
