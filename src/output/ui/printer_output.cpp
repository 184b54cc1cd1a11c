/*
 * Drives printing and previewing. Execute or Print picks the sources, CheckSources refuses with a
 * message when there is nothing to print, the print-type dialog may rewrite the document's layout
 * settings, and MakeJob builds a PrintJob from the kept picture or the checked paths. A preview
 * paints that job on the UI thread inside the preview dialog. A print goes through StartPrint,
 * which shows the progress window and hands the page work to the task runner, or runs it inline
 * when there is none. Once StartPrint sets printing_, each path reaches Finish, directly or
 * through the task's finished callback. Finish clears the flag, settles the PDF file and closes
 * the window; until then Print, PrinterSetup and StartPrint do nothing.
 */
#include "output/ui/printer_output.h"

#include <QApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <filesystem>

#include "document/message_strings.h"
#include "imaging/ui/qt_text.h"
#include "imaging/ui/ui_thread.h"
#include "output/print_font_text.h"
#include "output/print_sources.h"
#include "output/ui/print_type_dialog.h"
#include "output/ui/printer_output_progress.h"

namespace lumo {
namespace {

constexpr int kMsgPrinterOutput = 62476;
constexpr int kMsgNoImagePreview = 62477;
constexpr int kMsgNoImagePrint = 62478;
constexpr int kMsgNoSelectionPreview = 62479;
constexpr int kMsgNoSelectionPrint = 62480;
constexpr int kMsgPrintFailed = 62495;
constexpr const char* kCaption = "LUMO-1";

std::string message(int id) {
    return std::string(messageString(id));
}

}  // namespace

CKroPrinterOutput::CKroPrinterOutput(QWidget* dialogParent)
    : parent_(dialogParent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Without a printer the pages go to a PDF file.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    // The three dialog hooks run the real modal dialogs unless replaced. choosePrinter edits
    // printer_ in place, so the printer chosen here stays for later prints and previews.
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent_);
        return dialog.exec() == QDialog::Accepted;
    };
    runTypeDialog = [](CKroPrintType& dialog) { return dialog.exec() == QDialog::Accepted; };
    runPreview = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
}

// Deleting through the QPointer does nothing when Finish has already deleted the window. A part
// file still named here belongs to a print that never reached Finish, so it is removed, and any
// error is ignored through the error_code overload.
CKroPrinterOutput::~CKroPrinterOutput() {
    delete progress_.data();
    if (!pdfPart_.empty()) {
        std::error_code ec;
        std::filesystem::remove(pdfPart_, ec);
    }
}

int CKroPrinterOutput::Execute(short buffer) {
    // A null buffer clears picture_, so a later single-kind print or preview reports that there is
    // no picture.
    Image picture = TakeBuffer(buffer);
    if (!picture.isNull()) {
        GiveBackBuffer(buffer, picture);
        // The print runs after the route: a later shot must not change what is printed.
        picture_ = picture.clone();
    } else {
        picture_ = Image();
    }
    // std::exchange reads and clears the auto-print flag in one step, so only the first Execute
    // after PrintNextAtOnce prints at once. That path skips CheckSources and every dialog and goes
    // straight to StartPrint with atOnce true.
    if (std::exchange(atOnce_, false)) {
        // A shot that left no picture has nothing to print; its error was reported already.
        return picture_.isNull() ? 0 : StartPrint(MakeJob(PrintKind::SinglePrint, {}), true);
    }
    // kind_ may hold any int given to SetKind. Execute passes askLayout false, so layout kinds
    // reuse the layout already stored in the document.
    if (!isPrintKind(kind_)) {
        return 0;
    }
    return Print(static_cast<PrintKind>(kind_), false);
}

void CKroPrinterOutput::PrintNextAtOnce() {
    // This also makes SinglePrint the remembered kind for later Execute calls once the flag is
    // spent.
    kind_ = static_cast<int>(PrintKind::SinglePrint);
    atOnce_ = true;
}

int CKroPrinterOutput::Print(PrintKind kind, bool askLayout) {
    if (printing_) {
        return 0;
    }
    // kind_ is stored before the checks, so even a refused or cancelled request changes what the
    // next Execute runs.
    kind_ = static_cast<int>(kind);
    std::vector<std::string> paths;
    if (!CheckSources(kind, paths)) {
        return 0;
    }
    // The dialog runs before MakeJob because MakeJob reads its choice back from the document.
    if (isLayoutKind(kind) && askLayout && !LayoutTypeDialog()) {
        return 0;
    }
    PrintJob job = MakeJob(kind, std::move(paths));
    if (isPreviewKind(kind)) {
        return Preview(std::move(job));
    }
    // Previews have already returned, so only a print asks for the printer; Cancel there ends it.
    if (!choosePrinter(*printer_)) {
        return 0;
    }
    return StartPrint(std::move(job), false);
}

bool CKroPrinterOutput::CheckSources(PrintKind kind, std::vector<std::string>& paths) {
    const bool preview = isPreviewKind(kind);
    // Single kinds need a kept picture and, with a document attached, an image state other than
    // None; without a document the picture alone decides. The message names preview or print to
    // match the kind.
    if (!isLayoutKind(kind)) {
        const PrintDocument* doc = document_;
        const bool picture =
            !picture_.isNull() && (doc == nullptr || doc->GetImageState() != ImageState::None);
        if (!picture) {
            ShowMessage(message(preview ? kMsgNoImagePreview : kMsgNoImagePrint), kCaption);
        }
        return picture;
    }
    // No list and a list with nothing checked both end as no selection.
    if (list_ != nullptr) {
        paths = checkedPicturePaths(*list_);
    }
    if (paths.empty()) {
        ShowMessage(message(preview ? kMsgNoSelectionPreview : kMsgNoSelectionPrint), kCaption);
        return false;
    }
    return true;
}

bool CKroPrinterOutput::LayoutTypeDialog() {
    PrintDocument* doc = document_;
    PrintTypeChoice preset;
    // Without a document the dialog opens on PrintTypeChoice's defaults and its choice is dropped,
    // so MakeJob leaves grid, captions, font and colour at PrintJob's defaults.
    if (doc != nullptr) {
        const PrintLayoutSettings stored = doc->PrintLayout();
        preset.layout = stored.layout;
        preset.title = stored.title;
        preset.font = stored.font;
        preset.sizeTenths = stored.sizeTenths;
    }
    CKroPrintType dialog(preset, parent_);
    if (!runTypeDialog(dialog)) {
        return false;
    }
    if (doc != nullptr) {
        const PrintTypeChoice choice = dialog.Choice();
        doc->SetPrintLayout({choice.layout, choice.title, choice.font, choice.sizeTenths});
    }
    return true;
}

void CKroPrinterOutput::PrinterSetup() {
    // The page setup edits printer_ itself, so it is refused while the print work is using that
    // printer.
    if (printing_) {
        return;
    }
    QPageSetupDialog dialog(printer_.get(), parent_);
    dialog.exec();
}

PrintJob CKroPrinterOutput::MakeJob(PrintKind kind, std::vector<std::string> paths) const {
    PrintJob job;
    job.kind = kind;
    // Single kinds carry only the picture; their grid, captions and font stay at PrintJob's
    // defaults.
    if (!isLayoutKind(kind)) {
        job.picture = picture_;
        return job;
    }
    job.paths = std::move(paths);
    if (const PrintDocument* doc = document_) {
        const PrintLayoutSettings layout = doc->PrintLayout();
        job.grid = gridForLayout(layout.layout);
        job.captions = layout.title;
        job.font = printCaptionFont(layout.font, layout.sizeTenths);
        // Red sits in the low byte, green in the next, blue in the third: 0x0000FF gives
        // QColor(255, 0, 0).
        const std::uint32_t bgr = printFontColour(layout.font);
        job.colour = QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
    }
    return job;
}

int CKroPrinterOutput::Preview(PrintJob job) {
    bool failed = false;
    QPrintPreviewDialog dialog(printer_.get(), parent_);
    // The lambda captures job and failed by reference, which relies on runPreview returning only
    // after the dialog has closed.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
        QPainter painter(printer);
        // The preview's pages are recorded as pictures and drawn from the thumbnails; the
        // dialog's own Print button asks for the same pages on the printer itself, and those
        // get the full pictures, as a print does.
        PrintJob pages = job;
        const QPaintEngine* engine = painter.paintEngine();
        // A Picture engine is the dialog's on-screen recording. Any other engine is a real
        // printer, and switching to the print kind makes paintPrintPage load the full files.
        if (engine != nullptr && engine->type() != QPaintEngine::Picture) {
            pages.kind = job.layout() ? PrintKind::LayoutPrint : PrintKind::SinglePrint;
        }
        for (int page = 0; page < pages.pageCount(); ++page) {
            if (page > 0) {
                printer->newPage();
            }
            if (!paintPrintPage(painter, pages, page, printer->width(), printer->height())) {
                failed = true;
            }
        }
    });
    runPreview(dialog);
    // A failure is reported once, after the dialog closes, however many pages failed. Preview
    // still answers 1 because the preview went ahead.
    if (failed) {
        Fail(kPreviewErrorCode, kPreviewPaintFailed);
    }
    return 1;
}

int CKroPrinterOutput::StartPrint(PrintJob job, bool atOnce) {
    if (printing_) {
        return 0;
    }
    // Only automatic prints to PDF get a generated name; an interactive print keeps the file
    // chosen in the print dialog.
    if (atOnce && printer_->outputFormat() == QPrinter::PdfFormat) {
        // Each automatic print gets its own file beside the picture.
        const PrintDocument* doc = document_;
        printer_->setOutputFileName(
            toQString(autoPrintPdfPath(doc != nullptr ? doc->CaptionPath() : std::string(),
                                       doc != nullptr ? doc->PictureFolder() : std::string())));
    }
    pdfTarget_.clear();
    pdfPart_.clear();
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        pdfTarget_ = printer_->outputFileName().toStdString();
        if (pdfTarget_.empty()) {
            ShowMessage(message(kMsgPrintFailed) + "\nNo file was chosen for the PDF.",
                        message(kMsgPrinterOutput));
            return 0;
        }
        const std::filesystem::path target(pdfTarget_);
        // The PDF is written to a hidden part file in the same folder: a target of /pics/a.pdf
        // writes /pics/.a.pdf.part, which Finish renames to the target only after every page has
        // printed.
        pdfPart_ = (target.parent_path() / ("." + target.filename().string() + ".part")).string();
        printer_->setOutputFileName(toQString(pdfPart_));
    }

    // From here on every path has to reach Finish, which clears printing_ and deletes the window.
    printing_ = true;
    cancel_.store(false);
    // The focused widget is kept through a QPointer, so Finish can hand focus back, or skip that
    // step if the widget is gone.
    focus_ = QApplication::focusWidget();
    const QString printerName =
        pdfTarget_.empty() ? printer_->printerName() : toQString(pdfTarget_);
    const PrintDocument* doc = document_;
    progress_ = new CKroPrintNowDlg(
        toQString(doc != nullptr && !doc->Caption().empty() ? doc->Caption() : kCaption),
        printerName, parent_);
    // Cancel only sets the atomic flag; printJob reads it before each page.
    connect(progress_, &CKroPrintNowDlg::cancelRequested, this, [this] { cancel_.store(true); });
    progress_->SetPage(1, job.pageCount());
    progress_->show();

    // The job and result live in shared_ptrs because work and finished may run on other threads
    // after StartPrint has returned.
    auto shared = std::make_shared<PrintJob>(std::move(job));
    auto result = std::make_shared<PrintResult>();
    Task task;
    task.work = [this, shared, result] {
        *result = printJob(*printer_, *shared, cancel_, [this](int page, int pages) {
            // Page progress from the worker is posted to the UI thread; the QPointer check covers
            // a window that Finish has already deleted.
            postToUi(this, [this, page, pages] {
                if (progress_) {
                    progress_->SetPage(page, pages);
                }
            });
        });
    };
    task.cancel = [this] { cancel_.store(true); };
    task.finished = [this, result](std::exception_ptr failure) { Finish(*result, failure); };
    // Without a runner the whole print runs on the calling thread, and Finish runs before
    // StartPrint returns.
    if (!runner_) {
        task.work();
        task.finished(nullptr);
        return 1;
    }
    // finished is copied before the task is moved into the runner, so a refused task can still be
    // finished here.
    auto finished = task.finished;
    if (!runner_(std::move(task))) {
        // Another operation runs: nothing was printed.
        result->outcome = PrintOutcome::Cancelled;
        finished(nullptr);
        return 0;
    }
    return 1;
}

void CKroPrinterOutput::Finish(const PrintResult& given, std::exception_ptr failure) {
    PrintResult result = given;
    // An exception thrown by the work overrides the outcome with Failed and its message.
    if (failure) {
        result.outcome = PrintOutcome::Failed;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            result.failure = e.what();
        } catch (...) {
            result.failure = "An unexpected error ended the print.";
        }
    }
    if (!pdfPart_.empty()) {
        // The printer's file name goes back to the target, so the next print dialog offers it
        // rather than the part file.
        printer_->setOutputFileName(toQString(pdfTarget_));
        std::error_code ec;
        // Only a fully printed PDF is renamed, and a failed rename turns the print into a failure.
        // Any other outcome, including a cancel after some pages, deletes the part file.
        if (result.outcome == PrintOutcome::Printed) {
            std::filesystem::rename(pdfPart_, pdfTarget_, ec);
            if (ec) {
                result.outcome = PrintOutcome::Failed;
                result.failure = pdfTarget_ + " could not be written: " + ec.message() + ".";
            }
        }
        if (result.outcome != PrintOutcome::Printed) {
            std::filesystem::remove(pdfPart_, ec);
        }
        pdfPart_.clear();
    }
    delete progress_.data();
    printing_ = false;
    if (focus_) {
        focus_->setFocus();
    }
    // Only a failure shows a message; a cancel ends with printEnded alone.
    if (result.outcome == PrintOutcome::Failed) {
        ShowMessage(message(kMsgPrintFailed) + "\n" + result.failure, message(kMsgPrinterOutput));
    }
    emit printEnded(result.pagesPrinted, static_cast<int>(result.outcome));
}

void CKroPrinterOutput::ShowMessage(const std::string& text, const std::string& caption) const {
    // When a sink is set, each message goes to it and no message box opens.
    if (message_) {
        message_(text, caption);
        return;
    }
    QMessageBox::critical(parent_, toQString(caption), toQString(text));
}

}  // namespace lumo
