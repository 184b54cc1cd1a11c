/*
 * Tests printing pictures to a PDF file through the printer output. The fixture writes
 * solid-colour pictures in JPEG, BMP, TIFF and JPEG 2000, each with a JPEG thumbnail in "s" that
 * carries its caption text, then lists and checks them through the path list. The printer writes
 * A4 portrait PDF with no margins, and lambdas answer the printer choice, type dialog and preview
 * in place of user input. Messages are collected as "caption|text". Printed files are read back
 * with poppler's tools, skipping when they are absent, to check page counts, picture colours and
 * places, captions and embedded image sizes. Further tests cover cancelling, refusals, unreadable
 * files and the type dialog writing back into the document.
 */
#include "output/ui/printer_output.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "imaging/image_file.h"
#include "library/pathlist_control.h"
#include "output/capture_text.h"
#include "output/print_document_link.h"
#include "output/print_font_text.h"
#include "output/print_sources.h"
#include "output/ui/pdf_pages.h"
#include "output/ui/print_type_dialog.h"
#include "output/ui/printer_output_progress.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Channels are plain ints so that near() can subtract them without unsigned wraparound.
struct Colour {
    int r, g, b;
};

// Picture i gets colour i, so print order indices point back into this table; six entries cap the
// picture count at six.
constexpr Colour kColours[] = {{220, 30, 30},  {30, 200, 40},  {40, 60, 220},
                               {230, 210, 20}, {20, 200, 210}, {200, 40, 200}};

// Writes each pixel in BGR24 byte order: blue, green, red.
Image solid(int width, int height, Colour c) {
    Image image = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(c.b);
            row[3 * x + 1] = static_cast<std::uint8_t>(c.g);
            row[3 * x + 2] = static_cast<std::uint8_t>(c.r);
        }
    }
    return image;
}

// Each channel may drift by up to 45, which absorbs JPEG encoding and PDF rendering shifts.
bool near(QRgb pixel, Colour c, int tolerance = 45) {
    return std::abs(qRed(pixel) - c.r) <= tolerance && std::abs(qGreen(pixel) - c.g) <= tolerance &&
           std::abs(qBlue(pixel) - c.b) <= tolerance;
}

// Truncates to whole pixels for QImage::pixel.
QPoint centreOf(const PrintRect& r) {
    return {static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
}

class PrinterOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Uses one directory per test name, cleared first, so files from an earlier run cannot be
        // listed or mistaken for output.
        dir_ = fs::path(::testing::TempDir()) / "printer_output" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "s");
        pdf_ = QString::fromStdString((dir_ / "out.pdf").string());
        // Captions small enough to fit under the pictures without shrinking them.
        doc_.m_PrintLayoutType = 4;
        doc_.m_PrintLayoutTitle = 1;
        doc_.m_PrintTitleFontRecord.face = "DejaVu Sans";
        // A negative height is a pixel size; the type dialog test shows these 11 pixels as 8.3
        // points.
        doc_.m_PrintTitleFontRecord.height = -11;
        printer_.AttachPrintDocument(&link_);
        printer_.SetBufferControl(&buffers_);
        printer_.SetPathList(&list_);
        printer_.SetMessageSink([this](const std::string& text, const std::string& caption) {
            messages_.push_back(caption + "|" + text);
        });
        QPrinter& p = printer_.Printer();
        // Printing onto a full, unmargined A4 page lets placed() compute cells from the rendered
        // page size alone.
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Printer choice gets pdf_ as its output file, and true lets the print go on.
        printer_.choosePrinter = [this](QPrinter& chosen) {
            chosen.setOutputFileName(pdf_);
            return true;
        };
        // Accepting at once keeps the document's layout settings unchanged.
        printer_.runTypeDialog = [](CKroPrintType&) { return true; };
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeFile(const std::string& name, const Image& image, ImageFileType type,
                   const std::string& mode = {}) const {
        CaptureTexts texts;
        texts.modeText = mode;
        const ExifFields exif = captureExifFields(texts);
        // EXIF fields are embedded only when a mode text is given; the full pictures carry none,
        // only their thumbnails.
        const EncodeResult encoded = encodeImage(image, type, 95, mode.empty() ? nullptr : &exif);
        ASSERT_FALSE(encoded.bytes.empty()) << name;
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.bytes.data()),
                   static_cast<std::streamsize>(encoded.bytes.size()));
    }

    // `count` pictures in the saved formats, each with its thumbnail, all checked. Answers the
    // print order (the list's, newest first) as indices into kColours.
    std::vector<int> makeCheckedPictures(int count) {
        const ImageFileType types[] = {ImageFileType::Jpeg, ImageFileType::Bmp, ImageFileType::Tiff,
                                       ImageFileType::Jp2};
        const char* ext[] = {".jpg", ".bmp", ".tif", ".jp2"};
        const char letter[] = {'j', 'b', 't', 'p'};
        for (int i = 0; i < count; ++i) {
            const std::string base = "pic" + std::to_string(i);
            // Formats cycle with i, so i = 5 writes pic5.bmp and the thumbnail s/pic5b.jpg.
            const int t = i % 4;
            writeFile(base + ext[t], solid(160, 120, kColours[i]), types[t]);
            // The mode text in the thumbnail's EXIF is what the captions print under the picture.
            writeFile("s/" + base + letter[t] + ".jpg", solid(40, 30, kColours[i]),
                      ImageFileType::Jpeg, "Fine 160x120");
        }
        list_.SetFolder(path("s"));
        EXPECT_EQ(list_.ListAll(), count);
        list_.SetAllChecked(1);
        std::vector<int> order;
        for (const std::string& picture : checkedPicturePaths(list_)) {
            // The stem's last character is the picture's digit: "pic3" from pic3.tif gives 3. This
            // works only for single digits.
            order.push_back(fs::path(picture).stem().string().back() - '0');
        }
        return order;
    }

    // The picture's place in cell `cell` of a page rendered as `page`.
    PrintRect placed(const QImage& page, int cell, int perPage = 4) const {
        // Recomputes the printer's geometry from the rendered page: the cell in the grid, the
        // picture area inside it with captions, then a 160x120 picture fitted and centred there.
        const PrintRect area = printPictureArea(
            printCell(page.width(), page.height(), gridForLayout(perPage), cell), true);
        return fitCentred(area, 160, 120);
    }

    fs::path dir_;
    QString pdf_;
    CKroDoc doc_;
    PrintDocumentLink link_{doc_};
    CKroBufferControl buffers_;
    CKroPathlistControl list_;
    CKroPrinterOutput printer_;
    std::vector<std::string> messages_;
};

TEST_F(PrinterOutputTest, SixPicturesFourToAPageGiveTwoPagesWithCaptions) {
    if (!popplerInstalled()) {
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are not installed";
    }
    const std::vector<int> order = makeCheckedPictures(6);
    ASSERT_EQ(order.size(), 6u);
    // Kept so the end of the test can show that printing never wrote the captions into the
    // document.
    const PictureTexts textsBefore = doc_.Picture().Texts();
    QSignalSpy ended(&printer_, &CKroPrinterOutput::printEnded);

    // The first argument of printEnded is the page count: six pictures, four to a page, make two
    // pages.
    EXPECT_EQ(printer_.Print(PrintKind::LayoutPrint, true), 1);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(printer_.ProgressDialog(), nullptr);  // gone with the job
    ASSERT_EQ(pdfPageCount(pdf_), 2);
    // The job's temporary ".part" file must be gone once the PDF is complete.
    EXPECT_FALSE(fs::exists(path(".out.pdf.part")));

    // The two pages render at different resolutions; placed() follows each rendered size, so
    // either works.
    const QImage first = renderPdfPage(pdf_, 1, 60);
    const QImage second = renderPdfPage(pdf_, 2, 30);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    for (int cell = 0; cell < 4; ++cell) {
        const PrintRect where = placed(first, cell);
        EXPECT_TRUE(near(first.pixel(centreOf(where)), kColours[order[cell]])) << "cell " << cell;
        // The captions: dark text in the band under the picture, the margin above it white.
        bool text = false;
        // Looks through the 29 rows under the picture for any pixel darker than grey 160, which
        // caption text would leave.
        for (int y = static_cast<int>(where.bottom()) + 1;
             y < static_cast<int>(where.bottom()) + 30 && y < first.height(); ++y) {
            for (int x = static_cast<int>(where.x); x < where.right(); ++x) {
                text = text || qGray(first.pixel(x, y)) < 160;
            }
        }
        EXPECT_TRUE(text) << "caption of cell " << cell;
        EXPECT_EQ(qGray(first.pixel(centreOf(where).x(), static_cast<int>(where.y) - 3)), 255);
    }
    for (int cell = 0; cell < 4; ++cell) {
        const QRgb centre = second.pixel(centreOf(placed(second, cell)));
        // Page 2 holds pictures 5 and 6 in cells 0 and 1; cells 2 and 3 must stay white.
        if (cell < 2) {
            EXPECT_TRUE(near(centre, kColours[order[4 + cell]])) << "page 2 cell " << cell;
        } else {
            EXPECT_EQ(qGray(centre), 255) << "page 2 cell " << cell << " stays empty";
        }
    }
    // The captions were read from the files, not into the document.
    EXPECT_EQ(doc_.Picture().Texts(), textsBefore);
}

// What the preview shows comes from the thumbnails; what reaches the printer, from Layout Print
// or from the preview dialog's own Print button, embeds the pictures themselves.
TEST_F(PrinterOutputTest, PrintedPagesEmbedTheFullPicturesWhateverStartedThem) {
    if (!popplerInstalled() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    makeCheckedPictures(2);
    // The preview shows itself, draws its pages, then asks for the pages again on the real printer
    // writing pdf_, as its Print button would.
    printer_.runPreview = [this](QPrintPreviewDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();  // the preview pages are drawn
        // The Print button: the same pages asked for on the printer itself.
        printer_.Printer().setOutputFileName(pdf_);
        emit dialog.paintRequested(&printer_.Printer());
        dialog.close();
    };
    // Both kinds write the same file, so it is removed first and each pass sees only its own
    // output.
    for (const PrintKind kind : {PrintKind::LayoutPrint, PrintKind::LayoutPreview}) {
        SCOPED_TRACE(static_cast<int>(kind));
        fs::remove(pdf_.toStdString());
        ASSERT_EQ(printer_.Print(kind, true), 1);
        // Printing may end later, so the test waits up to 30 s for the file, then lets pending
        // events run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(pdf_.toStdString()); }, 30000));
        QTest::qWait(0);
        const auto sizes = pdfImageSizes(pdf_);
        // Two embedded images of 160x120 mean the full pictures were printed, not the 40x30
        // thumbnails.
        ASSERT_EQ(sizes.size(), 2u);
        for (const auto& [width, height] : sizes) {
            EXPECT_EQ(width, 160);
            EXPECT_EQ(height, 120);
        }
        EXPECT_TRUE(messages_.empty());
    }
}

// A caption wider than its cell is printed whole in a smaller size, not cut off.
TEST_F(PrinterOutputTest, LongCaptionsArePrintedWhole) {
    if (!popplerInstalled() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    doc_.m_PrintLayoutType = 6;
    // The larger font, with the long name and mode text below, makes the captions wider than one
    // cell.
    doc_.m_PrintTitleFontRecord.height = -32;  // 24 points, the stored default
    const std::string name = "Cell_T171315_01!261214171545";
    writeFile(name + ".jpg", solid(160, 120, kColours[0]), ImageFileType::Jpeg);
    writeFile("s/" + name + "j.jpg", solid(40, 30, kColours[0]), ImageFileType::Jpeg,
              "Fine 2776x2080 Exposure 1/30 s Sensitivity Normal");
    list_.SetFolder(path("s"));
    ASSERT_EQ(list_.ListAll(), 1);
    list_.SetAllChecked(1);
    ASSERT_EQ(printer_.Print(PrintKind::LayoutPrint, true), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(pdf_.toStdString()); }, 30000));
    const QString text = pdfText(pdf_);
    EXPECT_TRUE(text.contains(QString::fromStdString(name + ".jpg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fine 2776x2080 Exposure 1/30 s Sensitivity Normal")))
        << text.toStdString();
    // No ellipsis character in the text means nothing was shortened.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
}

TEST_F(PrinterOutputTest, GreyPictureAloneFillsThePageWidthWithoutCaption) {
    if (!popplerInstalled()) {
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are not installed";
    }
    Image grey = Image::create(400, 300, PixelFormat::Gray8);
    for (int y = 0; y < 300; ++y) {
        std::fill_n(grey.row(y), 400, static_cast<std::uint8_t>(90));
    }
    // A grey picture is stored in buffer 2 and marked as captured, so the single print has a
    // picture to take.
    buffers_.StoreBuffer(2, grey);
    doc_.Picture().SetState(ImageState::Captured);
    printer_.SetKind(static_cast<int>(PrintKind::SinglePrint));
    EXPECT_EQ(printer_.Execute(2), 1);
    ASSERT_EQ(pdfPageCount(pdf_), 1);
    const QImage page = renderPdfPage(pdf_, 1, 30);
    ASSERT_FALSE(page.isNull());
    // A4 at 30 dpi renders to about 248x351 pixels. Fitting 400x300 to the width scales it to
    // about 248x186, starting near y = 82.
    const PrintRect where = fitCentred({0, 0, page.width(), page.height()}, 400, 300);
    EXPECT_LE(where.x, 1);
    EXPECT_NEAR(qGray(page.pixel(centreOf(where))), 90, 12);
    EXPECT_NEAR(qGray(page.pixel(2, centreOf(where).y())), 90, 12);  // edge to edge
    // White three pixels above and below the picture: no caption band and no stretching.
    EXPECT_EQ(qGray(page.pixel(page.width() / 2, static_cast<int>(where.y) - 3)), 255);
    EXPECT_EQ(qGray(page.pixel(page.width() / 2, static_cast<int>(where.bottom()) + 3)), 255);
}

TEST_F(PrinterOutputTest, CancelStopsAfterThePageUnderWayAndReportsNothing) {
    makeCheckedPictures(6);
    doc_.m_PrintLayoutType = 1;

    // The pages themselves: a cancel during page 2 lets page 2 finish, then stops.
    QPrinter direct(QPrinter::HighResolution);
    direct.setOutputFormat(QPrinter::PdfFormat);
    direct.setOutputFileName(QString::fromStdString(path("direct.pdf")));
    PrintJob job;
    job.kind = PrintKind::LayoutPrint;
    job.paths = checkedPicturePaths(list_);
    std::atomic<bool> cancel{false};
    const PrintResult result = printJob(direct, job, cancel, [&](int page, int) {
        if (page == 2) {
            cancel.store(true);
        }
    });
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(result.pagesPrinted, 2);

    // Through the output: Cancel in the progress window before the work runs on.
    CKroPrinterOutput::Task held;
    // Holding the task instead of running it lets Cancel be clicked before any page is printed.
    printer_.SetTaskRunner([&](CKroPrinterOutput::Task task) {
        held = std::move(task);
        return true;
    });
    QSignalSpy ended(&printer_, &CKroPrinterOutput::printEnded);
    ASSERT_EQ(printer_.Print(PrintKind::LayoutPrint, false), 1);
    ASSERT_NE(printer_.ProgressDialog(), nullptr);
    EXPECT_TRUE(printer_.ProgressDialog()->isVisible());
    // One picture per page with six checked pictures gives six pages.
    EXPECT_EQ(printer_.ProgressDialog()->PageText(), QStringLiteral("Page 1 of 6"));
    EXPECT_TRUE(printer_.IsPrinting());
    QTest::mouseClick(printer_.ProgressDialog()->CancelButton(), Qt::LeftButton);
    // Running the held work and then its finish on this thread ends the job, and printEnded
    // carries the outcome as its second argument.
    held.work();
    held.finished(nullptr);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended.at(0).at(1).toInt(), static_cast<int>(PrintOutcome::Cancelled));
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(printer_.IsPrinting());
    // A cancelled job leaves neither the PDF nor its temporary part.
    EXPECT_FALSE(fs::exists(pdf_.toStdString()));
    EXPECT_FALSE(fs::exists(path(".out.pdf.part")));
}

TEST_F(PrinterOutputTest, RefusesWithoutPictureOrSelectionAndFailsLoudlyOnABadFile) {
    struct Case {
        PrintKind kind;
        const char* text;
    };
    // With nothing stored or checked, each kind is refused with its own message under the caption
    // "LUMO-1".
    const Case cases[] = {
        {PrintKind::SinglePreview, "no image\nquit preview"},
        {PrintKind::SinglePrint, "no image\nquit print"},
        {PrintKind::LayoutPreview, "no iamge selected\nquit preview"},
        {PrintKind::LayoutPrint, "no image selected\nquit print"},
    };
    int previews = 0;
    printer_.runPreview = [&](QPrintPreviewDialog&) { ++previews; };
    for (const Case& c : cases) {
        messages_.clear();
        // Print answers 0 when it refuses, and no preview ever opens.
        EXPECT_EQ(printer_.Print(c.kind, false), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], std::string("LUMO-1|") + c.text);
    }
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(printer_.Kind(), static_cast<int>(PrintKind::LayoutPrint));  // remembered anyway

    // A checked picture that cannot be read ends the print as a failure, leaving no file.
    makeCheckedPictures(2);
    // Overwriting one checked picture with text makes it unreadable while it stays listed.
    std::ofstream(path("pic1.bmp"), std::ios::trunc) << "not a picture";
    messages_.clear();
    // Print answers 1 because the job started; the failure arrives as one message that starts with
    // the fixed text and names the file.
    EXPECT_EQ(printer_.Print(PrintKind::LayoutPrint, false), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].rfind("Printer Output|print failed\nquit print\n", 0), 0u)
        << messages_[0];
    EXPECT_NE(messages_[0].find("pic1.bmp"), std::string::npos);
    EXPECT_FALSE(fs::exists(pdf_.toStdString()));
}

TEST_F(PrinterOutputTest, TypeDialogIsPresetFromTheDocumentAndWritesBack) {
    doc_.m_PrintLayoutType = 6;
    doc_.m_PrintLayoutTitle = 0;
    doc_.m_PrintFontSize = 20;
    bool shown = false;
    printer_.runTypeDialog = [&](CKroPrintType& dialog) {
        shown = true;
        // Layout type 6 presets button 3; the dialog's lines show the title font from the
        // document.
        EXPECT_TRUE(dialog.LayoutButton(3)->isChecked());
        EXPECT_FALSE(dialog.TitleBox()->isChecked());
        EXPECT_EQ(dialog.FontLine(0), QStringLiteral("DejaVu Sans [ANSI]"));
        // The size captions are printed at: the record's 11 pixels.
        EXPECT_EQ(dialog.FontLine(1), QStringLiteral("     Size  : 8.3 points"));
        EXPECT_EQ(dialog.FontLine(2), QStringLiteral("     Style : Regular"));
        dialog.LayoutButton(1)->setChecked(true);
        dialog.TitleBox()->setChecked(true);
        dialog.chooseFont = [](const QFont&) {
            QFont font(QStringLiteral("DejaVu Serif"));
            font.setPointSize(14);
            font.setBold(true);
            return std::optional<QFont>(font);
        };
        dialog.SetFont();
        dialog.chooseColour = [](const QColor&) { return QColor(0, 0, 255); };
        dialog.SetColour();
        EXPECT_EQ(dialog.FontLine(1), QStringLiteral("     Size  : 14 points"));
        EXPECT_EQ(dialog.FontLine(2), QStringLiteral("     Style : Bold"));
        return true;
    };
    EXPECT_TRUE(printer_.LayoutTypeDialog());
    EXPECT_TRUE(shown);
    // Checking button 1 writes type 2 back, and the ticked title box writes 1.
    EXPECT_EQ(doc_.m_PrintLayoutType, 2);
    EXPECT_EQ(doc_.m_PrintLayoutTitle, 1u);
    // The 14-point font is stored in tenths of a point, as 140.
    EXPECT_EQ(doc_.m_PrintFontSize, 140);
    EXPECT_EQ(doc_.m_PrintTitleFontRecord.face, "DejaVu Serif");
    EXPECT_EQ(doc_.m_PrintTitleFontRecord.weight, 700);
    // Blue, chosen as (0, 0, 255), reads back as 0xff0000: blue in the high byte, red in the low
    // one.
    EXPECT_EQ(printFontColour(doc_.m_PrintTitleFontRecord), 0xff0000u);

    // Cancel leaves the document alone and ends a layout command.
    printer_.runTypeDialog = [](CKroPrintType&) { return false; };
    makeCheckedPictures(1);
    EXPECT_EQ(printer_.Print(PrintKind::LayoutPrint, true), 0);
    EXPECT_EQ(doc_.m_PrintLayoutType, 2);
    EXPECT_FALSE(fs::exists(pdf_.toStdString()));
}

}  // namespace
}  // namespace lumo
