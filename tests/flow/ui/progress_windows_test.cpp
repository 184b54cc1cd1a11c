#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "flow/flow_control.h"
#include "flow/flow_fakes.h"
#include "flow/ui/process_dialog.h"
#include "flow/ui/save_now_dialog.h"

namespace lumo {
namespace {

using namespace lumo::testing;

// Runs `work` on a worker thread while the UI thread keeps its event loop going, as the main
// frame does for a capture.
int RunOnWorker(const std::function<int()>& work, const std::function<void()>& whileRunning) {
    QEventLoop loop;
    std::atomic<int> result{-1};
    QObject context;
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(
            &context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(0, [&] { whileRunning(); });
    loop.exec();
    worker.join();
    return result;
}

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
    camera.behaviour = {0, [&] { EXPECT_TRUE(WaitFor([&] { return doc.abortFlag.load(); })); }};

    const int result =
        RunOnWorker([&] { return flow.RunCapture(); },
                    [&] {
                        ASSERT_TRUE(QTest::qWaitFor([&] {
                            return dialog.isVisible() && dialog.progressBar()->value() == 55;
                        }));
                        EXPECT_EQ(dialog.windowTitle(), "LUMO-1C in exposure operation");
                        EXPECT_EQ(dialog.textLabel()->text(), "assembling image...(55%)");
                        EXPECT_EQ(dialog.stopButton()->text(), "STOP");
                        QTest::mouseClick(dialog.stopButton(), Qt::LeftButton);
                    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doc.abortFlag.load(), 1);
    EXPECT_EQ(doc.lastResult, 0);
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
    fileOutput.behaviour.during = [&] { WaitFor([&] { return release.load(); }); };
    const int result = RunOnWorker([&] { return flow.RunSave(); },
                                   [&] {
                                       EXPECT_TRUE(QTest::qWaitFor([&] {
                                           return dialog.isVisible() &&
                                                  dialog.textLabel()->text() == "Save Now \\";
                                       }));
                                       EXPECT_EQ(dialog.windowTitle(), "LUMO-1  Save...");
                                       release = true;
                                   });
    EXPECT_EQ(result, 1);
    QTest::qWait(20);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace lumo
