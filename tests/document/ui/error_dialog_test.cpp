/*
 * Checks that ErrorDialog shows its message with a code line, and that CKroErrorControl, through
 * QtErrorPresenter, writes its log and shows the dialog modally. A zero-delay timer closes each
 * modal window once the event loop has shown it, so the blocking calls return and the test can
 * read the window title.
 */
#include "document/ui/error_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "document/error_control.h"

namespace lumo {
namespace {

// Closes the next modal window once the event loop shows it.
void closeNextModal(QString* title) {
    // The timer fires only inside the modal window's event loop, after the blocking call below has
    // shown it.
    QTimer::singleShot(0, [title] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        *title = modal->windowTitle();
        // An ErrorDialog is closed through its OK button, so its accept path runs. Any other modal
        // window is just closed.
        if (auto* dialog = qobject_cast<ErrorDialog*>(modal)) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } else {
            modal->close();
        }
    });
}

TEST(ErrorDialog, ShowsMessageAndThreeDigitCodes) {
    struct Case {
        int code, sub;
        const char* line;
    } cases[] = {{420, 1, "Error Code: 420:001"},
                 {1, 1, "Error Code: 001:001"},
                 {110, 23, "Error Code: 110:023"}};
    for (const Case& c : cases) {
        ErrorDialog dialog(c.code, c.sub, QStringLiteral("Dazzling image\nAdjust illumination"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error"));
        EXPECT_EQ(dialog.codeText(), QString::fromLatin1(c.line));
        EXPECT_EQ(dialog.messageText(), QStringLiteral("Dazzling image\nAdjust illumination"));
    }
}

TEST(ErrorDialog, ErrorControlShowsItModally) {
    const auto log = std::filesystem::path(testing::TempDir()) / "ui_err.log";
    std::filesystem::remove(log);
    QtErrorPresenter presenter;
    CKroErrorControl control(log.string(), &presenter);
    QString title;
    closeNextModal(&title);
    // Report returns only after the modal dialog is closed by the timer. By then the log file has
    // been written.
    control.Report(120, 2);
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_TRUE(std::filesystem::exists(log));

    closeNextModal(&title);
    presenter.showMessageBox("Log Write Error", "LUMO-1 Error");
    EXPECT_EQ(title, QStringLiteral("LUMO-1 Error"));
}

}  // namespace
}  // namespace lumo
