/*
 * Drives the real Qt progress and save dialogs through the flow controller. A Worker runs the
 * capture or save on its own thread while the test thread pumps Qt events with qWaitFor, so the
 * flow's queued window calls get delivered. The capture test holds the camera call open until the
 * stop press reaches the document's abort flag, then checks the result, the dialog texts and that
 * Prepare clears the press. The save test holds the file output open to see the animation dialog
 * shown, then hidden after release.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

#include "flow/flow_control.h"
#include "flow/flow_fakes.h"
#include "flow/ui/process_dialog.h"
#include "flow/ui/save_now_dialog.h"

namespace lumo {
namespace {

using namespace lumo::testing;

// The flow runs an operation on a worker thread and reaches its windows through queued calls;
// the test thread plays the UI thread, handling events while it waits.
class Worker {
public:
    explicit Worker(std::function<int()> work)
        : m_thread([this, work = std::move(work)] { m_result = work(); }) {}
    // Joins in the destructor, so an operation that never ends blocks the test's end.
    ~Worker() { m_thread.join(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The operation's answer once it has ended; -1 if it is still running after five seconds.
    int Result() {
        const bool ended = QTest::qWaitFor([this] { return m_result.load() != -1; }, 5000);
        return ended ? m_result.load() : -1;
    }

private:
    std::atomic<int> m_result{-1};
    std::thread m_thread;
};

TEST(ProgressWindows, StopPressedDuringAShotAbortsIt) {
    CallLog log;
    FakeDocument doc;
    FakeInput camera{"camera", log};
    CKroProcessDialog dialog;
    CKroFlowControl flow;
    flow.AttachDocument(&doc);
    flow.SetProgressWindow(&dialog);
    flow.SetInput(0, &camera);
    flow.BuildRoutes();
    doc.fullSize = 1;
    doc.percent = 55;
    // The camera answers 0 and, inside its Execute, waits for the abort flag, so the capture stays
    // in progress until the stop press lands.
    camera.behaviour = {0, [&] { EXPECT_TRUE(WaitFor([&] { return doc.abortFlag.load(); })); }};

    Worker capture([&] { return flow.RunCapture(); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dialog.isVisible() && dialog.progressBar()->value() == 55; }));
    EXPECT_EQ(dialog.windowTitle(), "LUMO-1C in exposure operation");
    EXPECT_EQ(dialog.textLabel()->text(), "assembling image...(55%)");
    EXPECT_EQ(dialog.stopButton()->text(), "STOP");
    QTest::mouseClick(dialog.stopButton(), Qt::LeftButton);
    const int result = capture.Result();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc.abortFlag.load(), 1);
    EXPECT_EQ(doc.lastResult, 0);
    // Handles events for a moment so the queued hide reaches the dialog.
    QTest::qWait(20);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.textLabel()->text(), "terminating operation. Please wait.");
    // Preparing the window again clears the press.
    dialog.Prepare("t", "x");
    EXPECT_FALSE(dialog.IsStopPressed());
}

TEST(ProgressWindows, SaveAnimationShowsWhileSavingAndHidesAfter) {
    CallLog log;
    FakeDocument doc;
    FakeOutput fileOutput{"save", log};
    CKroSaveNowDialog dialog;
    CKroFlowControl flow;
    flow.AttachDocument(&doc);
    flow.SetSaveWindow(&dialog);
    flow.SetOutput(302, &fileOutput);
    flow.BuildRoutes();
    std::atomic<bool> release{false};
    // Blocks the save inside the output until release is set, keeping the animation dialog up to
    // inspect.
    fileOutput.behaviour.during = [&] { WaitFor([&] { return release.load(); }); };
    Worker save([&] { return flow.RunSave(); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog.isVisible() && dialog.textLabel()->text() == "Save Now \\"; }));
    EXPECT_EQ(dialog.windowTitle(), "LUMO-1  Save...");
    release = true;
    const int result = save.Result();
    EXPECT_EQ(result, 1);
    QTest::qWait(20);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace lumo
