/*
 * Checks TerminationSignals and closeWhenPossible. A SIGHUP raised in the process must come out
 * once as terminationRequested on the event loop, carrying the signal number, and leave SIGHUP's
 * handler at the default. closeWhenPossible must reject a running modal dialog before it hides the
 * window.
 */
#include "app/ui/termination_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace lumo {
namespace {

TEST(TerminationSignalsTest, SignalArrivesOnTheEventLoopAndASecondOneIsLeftToTheSystem) {
    TerminationSignals termination;
    ASSERT_TRUE(termination.isActive());
    QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_TRUE(requested.wait(2000));
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toInt(), SIGHUP);

    // SIG_DFL here means a second SIGHUP is handled by the system's default action, not by this
    // object.
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(TerminationSignalsTest, AnOpenDialogIsCancelledBeforeTheWindowCloses) {
    QWidget window;
    window.show();
    int dialogResult = -1;
    QTimer::singleShot(0, &window, [&] {
        QDialog dialog(&window);
        // The close is asked for 50 ms into the dialog's exec loop, while the dialog is still
        // open.
        QTimer::singleShot(50, &window, [&window] { closeWhenPossible(&window); });
        dialogResult = dialog.exec();
    });
    // The test polls for at most 100 × 20 ms, about 2 s, for the window to hide.
    for (int i = 0; i < 100 && window.isVisible(); ++i) {
        QTest::qWait(20);
    }
    EXPECT_EQ(dialogResult, QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace lumo
