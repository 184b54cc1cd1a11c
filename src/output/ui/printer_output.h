#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "flow/component.h"
#include "output/print_document.h"
#include "output/print_layout.h"
#include "output/ui/printer_output_pages.h"
#include "output/ui/printer_output_progress.h"

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace lumo {

class CKroPathlistControl;
class CKroPrintType;

// The printer output (component 303): prints or previews the current picture on one page, or
// the checked pictures of the thumbnail list one, two, four or six to a page with captions.
// Dialogs run on the UI thread before anything is printed; the pages themselves are printed as
// a task the owner runs off the UI thread (the frame's print operation), with a progress
// window whose Cancel stops after the page under way. A preview paints on the UI thread,
// drawing the thumbnails where they exist.
class CKroPrinterOutput : public QObject, public CKroImageOutput {
    Q_OBJECT
public:
    // The error a preview leaves pending when a page could not be painted.
    static constexpr int kPreviewErrorCode = 430;
    static constexpr int kPreviewPaintFailed = 3;

    // What the owner runs: `work` on a worker, `cancel` on the UI thread when the program
    // closes meanwhile, `finished` on the UI thread once the work has ended.
    struct Task {
        std::function<void()> work;
        std::function<void()> cancel;
        std::function<void(std::exception_ptr)> finished;
    };
    // Starts a task; false when it may not run now. Without one, tasks run at once on the
    // calling thread.
    using TaskRunner = std::function<bool(Task)>;
    using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

    explicit CKroPrinterOutput(QWidget* dialogParent = nullptr);
    ~CKroPrinterOutput() override;

    void AttachPrintDocument(PrintDocument* document) {
        document_ = document;
        SetErrorReport(document);
    }
    void SetPathList(const CKroPathlistControl* list) { list_ = list; }
    void SetTaskRunner(TaskRunner runner) { runner_ = std::move(runner); }
    void SetMessageSink(MessageSink sink) { message_ = std::move(sink); }

    // The print route's step: takes the still picture, then prints it at once when the next
    // print was asked to (auto print), else runs the remembered kind. 1 when a print or
    // preview went ahead, 0 otherwise.
    int Execute(short buffer) override;

    // The remembered kind (0-3); others are kept and make Execute do nothing.
    void SetKind(int kind) { kind_ = kind; }
    int Kind() const { return kind_; }
    // Auto print: the next Execute prints the picture as kind 1 without a dialog.
    void PrintNextAtOnce();
    // Runs `kind` with the picture taken last (single kinds) or the checked pictures (layout
    // kinds, after the print-type dialog when askLayout). 1 when it went ahead.
    int Print(PrintKind kind, bool askLayout);
    // The print-type dialog; on OK its choice is written to the document. False on Cancel.
    bool LayoutTypeDialog();
    // The printer, paper and orientation for later prints.
    void PrinterSetup();

    bool IsPrinting() const { return printing_; }
    QPrinter& Printer() { return *printer_; }
    CKroPrintNowDlg* ProgressDialog() const { return progress_; }
    // Asks a running print to stop after the page under way.
    void CancelPrinting() { cancel_.store(true); }

    // Replaceable in tests: the print dialog (false on Cancel), the print-type dialog (true on
    // OK) and the preview (runs it until closed).
    std::function<bool(QPrinter&)> choosePrinter;
    std::function<bool(CKroPrintType&)> runTypeDialog;
    std::function<void(QPrintPreviewDialog&)> runPreview;

signals:
    // A print task ended: the pages printed and how it ended.
    void printEnded(int pages, int outcome);

private:
    bool CheckSources(PrintKind kind, std::vector<std::string>& paths);
    PrintJob MakeJob(PrintKind kind, std::vector<std::string> paths) const;
    int Preview(PrintJob job);
    int StartPrint(PrintJob job, bool atOnce);
    void Finish(const PrintResult& result, std::exception_ptr failure);
    void ShowMessage(const std::string& text, const std::string& caption) const;

    PrintDocument* document_ = nullptr;
    QWidget* parent_ = nullptr;
    const CKroPathlistControl* list_ = nullptr;
    TaskRunner runner_;
    MessageSink message_;
    std::unique_ptr<QPrinter> printer_;
    Image picture_;
    int kind_ = static_cast<int>(PrintKind::SinglePreview);
    bool atOnce_ = false;
    bool printing_ = false;
    std::atomic<bool> cancel_{false};
    QPointer<CKroPrintNowDlg> progress_;
    QPointer<QWidget> focus_;
    // A PDF is written under a temporary name and renamed into place once complete.
    std::string pdfTarget_;
    std::string pdfPart_;
};

}  // namespace lumo
