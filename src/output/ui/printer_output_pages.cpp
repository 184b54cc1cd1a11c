/*
 * Paints print pages and drives a whole print. A single-kind job draws its picture fitted into
 * cell 0. A layout page draws its share of paths, each loaded from its file, or from its preview
 * source for preview kinds, fitted and centred, with a title line and a mode line under it when
 * captions are on. printJob opens a painter on the printer, then for each page checks the cancel
 * flag, reports progress, starts a new page after the first and paints it, stopping at the first
 * failure.
 */
#include "output/ui/printer_output_pages.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "imaging/image_file.h"
#include "imaging/ui/qimage_convert.h"
#include "imaging/ui/qt_text.h"
#include "output/print_sources.h"

namespace lumo {
namespace {

QRect toQRect(const PrintRect& r) {
    // Coordinates are truncated to int only at drawing time.
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
            static_cast<int>(r.height)};
}

void drawPicture(QPainter& painter, const QImage& picture, const PrintRect& area) {
    const PrintRect placed = fitCentred(area, picture.width(), picture.height());
    // A fitted rectangle without area draws nothing.
    if (placed.width > 0 && placed.height > 0) {
        painter.drawImage(toQRect(placed), picture);
    }
}

// A caption line drawn whole: a line wider than its cell is drawn with the font made smaller
// until it fits (to a quarter of its size at least, then it is cut short in the middle).
void drawCaptionLine(QPainter& painter, const QString& text, const PrintRect& line,
                     std::int64_t cellWidth) {
    const QFont font = painter.font();
    QFont fitted = font;
    // The text shrinks by 10% a step while it is too wide and the next size stays at or above a
    // quarter: a 12-point line can go 10.8, 9.72 and so on down to about 3.05 points after 13
    // steps.
    const double floor = font.pointSizeF() / 4;
    while (QFontMetricsF(fitted, painter.device()).horizontalAdvance(text) > cellWidth &&
           fitted.pointSizeF() * 0.9 >= floor) {
        fitted.setPointSizeF(fitted.pointSizeF() * 0.9);
    }
    painter.setFont(fitted);
    const QFontMetrics metrics(fitted, painter.device());
    // Text that still overflows at the floor is elided in the middle to the cell width.
    painter.drawText(toQRect(line), Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(text, Qt::ElideMiddle, static_cast<int>(cellWidth)));
    // The font is put back, so the second caption line starts again from the job's font.
    painter.setFont(font);
}

}  // namespace

bool paintPrintPage(QPainter& painter, const PrintJob& job, int page, int width, int height,
                    std::string* failure) {
    // The picture area is inset unless a single picture stands alone on the page: any layout kind,
    // a grid of more than one cell, or captions.
    const bool inset = job.layout() || !job.grid.single() || job.captions;
    // Single kinds ignore page and always report success.
    if (!job.layout()) {
        const PrintRect area = printPictureArea(printCell(width, height, job.grid, 0), inset);
        drawPicture(painter, toQImage(job.picture), area);
        return true;
    }
    const PageSpan span = pageSpan(page, job.pictureCount(), job.grid.perPage());
    painter.save();
    painter.setFont(job.font);
    painter.setPen(job.colour);
    const QFontMetrics metrics(job.font, painter.device());
    // Without captions the picture area keeps no room for text lines.
    const std::int64_t lineHeight = job.captions ? metrics.lineSpacing() : 0;
    bool allDrawn = true;
    for (int cell = 0; cell < span.count; ++cell) {
        const std::string& path = job.paths[static_cast<std::size_t>(span.first + cell)];
        const PrintRect cellRect = printCell(width, height, job.grid, cell);
        const PrintRect area = printPictureArea(cellRect, inset, lineHeight);
        // Preview kinds read previewSourceFor(path); prints read the file itself.
        const std::string source = job.preview() ? previewSourceFor(path) : path;
        DecodeResult decoded = loadImageFile(source);
        if (!decoded.ok()) {
            // Only the first unreadable file is named in failure. Later ones still clear allDrawn,
            // and the remaining cells are drawn.
            if (allDrawn && failure != nullptr) {
                *failure = path + ": " + decoded.message;
            }
            allDrawn = false;
            continue;
        }
        const QImage picture = toQImage(decoded.image);
        // The decoded pixels are dropped once converted; decoded.exif stays for the mode line.
        decoded.image = Image();
        // The same fit that drawPicture uses, so the captions sit under the picture as drawn.
        const PrintRect placed = fitCentred(area, picture.width(), picture.height());
        drawPicture(painter, picture, area);
        if (!job.captions) {
            continue;
        }
        const CaptionPlacement lines = captionPlacement(cellRect, placed, lineHeight);
        drawCaptionLine(painter, toQString(captionTitleFor(path)), lines.title, cellRect.width);
        drawCaptionLine(painter, toQString(captionModeTextFor(path, decoded.exif)), lines.mode,
                        cellRect.width);
    }
    painter.restore();
    return allDrawn;
}

PrintResult printJob(QPrinter& printer, const PrintJob& job, const std::atomic<bool>& cancel,
                     const std::function<void(int, int)>& progress) {
    PrintResult result;
    const int pages = job.pageCount();
    QPainter painter;
    // A painter that will not begin means the device could not be opened; the message names the
    // output file when one is set, otherwise the printer.
    if (!painter.begin(&printer)) {
        result.outcome = PrintOutcome::Failed;
        result.failure =
            printer.outputFileName().isEmpty()
                ? "The printer " + printer.printerName().toStdString() + " could not be opened."
                : printer.outputFileName().toStdString() + " could not be written.";
        return result;
    }
    for (int index = 0; index < pages; ++index) {
        // The flag is read before each page, so a page already started is finished. A cancel seen
        // at the first check prints nothing and reports Cancelled with zero pages.
        if (cancel.load()) {
            result.outcome = PrintOutcome::Cancelled;
            break;
        }
        if (progress) {
            progress(index + 1, pages);
        }
        // The first page is the one begin opened; newPage comes only between pages.
        if (index > 0 && !printer.newPage()) {
            result.outcome = PrintOutcome::Failed;
            result.failure = "The printer refused page " + std::to_string(index + 1) + ".";
            break;
        }
        std::string failure;
        if (!paintPrintPage(painter, job, index, printer.width(), printer.height(), &failure)) {
            result.outcome = PrintOutcome::Failed;
            result.failure = failure;
            break;
        }
        // Only fully painted pages are counted, so the count holds when the loop breaks.
        ++result.pagesPrinted;
    }
    // Every path that got past begin ends the painter here, which closes the print.
    painter.end();
    return result;
}

}  // namespace lumo
