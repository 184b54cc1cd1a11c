#pragma once

// Paints the pages of a print job: the current picture alone, or the checked pictures in a
// layout with their captions. Used by the print work on the operation worker and by the
// preview on the UI thread; it touches no widget.

#include <QColor>
#include <QFont>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "output/print_layout.h"

class QPainter;
class QPrinter;

namespace lumo {

struct PrintJob {
    PrintKind kind = PrintKind::SinglePrint;
    PrintGrid grid;
    bool captions = false;
    Image picture;                   // single kinds
    std::vector<std::string> paths;  // layout kinds, in print order
    QFont font;
    QColor colour = Qt::black;

    bool layout() const { return isLayoutKind(kind); }
    bool preview() const { return isPreviewKind(kind); }
    int pictureCount() const { return layout() ? static_cast<int>(paths.size()) : 1; }
    int pageCount() const { return printPageCount(pictureCount(), grid.perPage()); }
};

// Draws page `page` (0-based) of `job` with `painter`, whose device's page is width x height
// device units. False, with `failure` saying which file, when a picture could not be read;
// the other cells are drawn all the same.
bool paintPrintPage(QPainter& painter, const PrintJob& job, int page, int width, int height,
                    std::string* failure = nullptr);

enum class PrintOutcome { Printed, Cancelled, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Printed;
    int pagesPrinted = 0;
    std::string failure;  // what went wrong, for the message
};

// Prints every page of `job` on `printer`. `cancel` is looked at before each page, so a cancel
// stops after the page under way; `progress` (page, pages) is called as each page starts.
// Runs on any thread; the printer is used by nothing else meanwhile.
PrintResult printJob(QPrinter& printer, const PrintJob& job, const std::atomic<bool>& cancel,
                     const std::function<void(int page, int pages)>& progress = {});

}  // namespace lumo
