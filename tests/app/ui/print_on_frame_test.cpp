/*
 * Drives the running main frame through its print commands and checks the PDFs they write. The
 * printer is switched to PDF output and the printer choice, print-kind dialog and preview are
 * replaced by counting lambdas, so the counts show which dialogs each command opened. The first
 * test checks that a plain print (Ctrl+P) after a layout preview prints the layout without asking
 * for the kind again. The second checks that an automatic print after a shot writes a PDF next to
 * the saved picture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "app/ui/control_panel.h"
#include "app/ui/frame_fixture.h"
#include "library/ui/thumbnail_view.h"
#include "output/ui/pdf_pages.h"
#include "output/ui/printer_output.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

using PrintOnFrameTest = FrameFixture;

TEST_F(PrintOnFrameTest, LayoutCommandsPrintTheCheckedPicturesAndCtrlPRemembersTheKind) {
    writeProgramIni("AutoSave=1\nFineMode=0\nPrintLayoutType=2\n");
    CMainFrame& frame = start();
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_EQ(capture(frame, false), 1);
    }
    ASSERT_TRUE(waitUntilIdle(frame));
    // Checks every thumbnail, so the layout holds all three captured pictures.
    frame.ThumbnailView()->OnSelectAll();

    CKroPrinterOutput& printer = frame.PrinterOutput();
    // PDF output lets the test run without a real printer, and choosePrinter then only needs to
    // set the file name.
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(path("layout.pdf"));
    int chosen = 0;
    int typeDialogs = 0;
    int previews = 0;
    // Returning true accepts the choice as if the user had pressed OK, so printing goes on into
    // layout.pdf.
    printer.choosePrinter = [&](QPrinter& p) {
        ++chosen;
        p.setOutputFileName(pdf);
        return true;
    };
    // Accepts the kind unchanged; the count shows whether the kind is asked for once or again on
    // every print.
    printer.runTypeDialog = [&](CKroPrintType&) {
        ++typeDialogs;
        return true;
    };
    // Counts the preview instead of showing the modal dialog, which would block the test.
    printer.runPreview = [&](QPrintPreviewDialog&) { ++previews; };

    for (const char* command :
         {action::kPrint, action::kPrintPreview, action::kLayoutPrint, action::kLayoutPreview,
          action::kPrinterSetting, action::kPlainPrint, action::kPlainPrintPreview}) {
        ASSERT_NE(frame.Action(command), nullptr) << command;
        EXPECT_TRUE(frame.Action(command)->isEnabled()) << command;
    }
    EXPECT_EQ(frame.Action(action::kPlainPrint)->shortcut(), QKeySequence(QKeySequence::Print));

    // A layout preview asks for the kind first, so both counters read 1 after it.
    frame.Action(action::kLayoutPreview)->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(typeDialogs, 1);
    // Ctrl+P after a layout preview prints the layout, with the type already chosen.
    frame.Action(action::kPlainPrint)->trigger();
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_EQ(chosen, 1);
    // Still 1: the plain print reused the kind chosen for the preview instead of asking again.
    EXPECT_EQ(typeDialogs, 1);
    EXPECT_TRUE(fs::exists(pdf.toStdString()));
    EXPECT_TRUE(presenter_.messages.empty());
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    // The skip comes after every other check, so only the page count depends on pdfinfo.
    if (!popplerInstalled()) {
        GTEST_SKIP() << "the page count is not checked: install poppler-utils (pdfinfo)";
    }
    EXPECT_EQ(pdfPageCount(pdf), 2);  // three pictures, two to a page
}

TEST_F(PrintOnFrameTest, AutoPrintAfterAShotWritesAPdfBesideThePicture) {
    writeProgramIni("AutoSave=1\nFineMode=0\nAutoPrint=1\n");
    CMainFrame& frame = start();
    ASSERT_NE(frame.ControlPanel(), nullptr);
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    // No printer here: each automatic print becomes a PDF of its own.
    frame.PrinterOutput().Printer().setOutputFormat(QPrinter::PdfFormat);
    QTest::mouseClick(frame.ControlPanel()->exposureButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle(frame));
    const fs::path picture = doc_->GetSavePath();
    ASSERT_TRUE(fs::exists(picture)) << picture;
    fs::path pdf = picture;
    // Keeps the folder and stem and swaps only the extension, e.g. x.jpg becomes x.pdf.
    pdf.replace_extension(".pdf");
    EXPECT_TRUE(fs::exists(pdf)) << pdf;
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(presenter_.messages.empty());
    // Live view restarts only after the print, so the test polls for up to 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.IsLiveRunning(); }, 10000));
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    if (!popplerInstalled()) {
        GTEST_SKIP() << "the page count is not checked: install poppler-utils (pdfinfo)";
    }
    EXPECT_EQ(pdfPageCount(QString::fromStdString(pdf.string())), 1);
}

}  // namespace
}  // namespace lumo
