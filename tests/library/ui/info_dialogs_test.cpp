/*
 * Exercises the library's small dialogs: the delete question, the path label's elision, file
 * information and drive information. Each dialog is built directly and read back through its
 * accessors. The delete dialog's modal Ask is answered by a zero-delay timer that fires once Ask's
 * event loop runs. The drive dialog gets its disk readings and its error reports through injected
 * callbacks, so each test decides what every mount returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../library_fixture.h"
#include "base/atomic_file.h"
#include "imaging/exif_texts.h"
#include "imaging/image_file.h"
#include "library/ui/drive_info_dialog.h"
#include "library/ui/file_delete_dialog.h"
#include "library/ui/file_info_dialog.h"
#include "library/ui/path_label.h"

namespace lumo {
namespace {

TEST(FileDeleteDialogTest, EveryWayOutGivesItsAnswer) {
    using A = DeleteAnswer;
    const struct {
        const char* how;
        std::function<void(CKroFileDeleteDialog&)> act;
        A expected;
    } cases[] = {
        {"YES", [](auto& d) { d.Button(A::Yes)->click(); }, A::Yes},
        {"YES to ALL", [](auto& d) { d.Button(A::YesToAll)->click(); }, A::YesToAll},
        {"SKIP", [](auto& d) { d.Button(A::Skip)->click(); }, A::Skip},
        {"Cancel", [](auto& d) { d.Button(A::Cancel)->click(); }, A::Cancel},
        {"Enter", [](auto& d) { QTest::keyClick(&d, Qt::Key_Return); }, A::Yes},
        {"Escape", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, A::Cancel},
        {"close box", [](auto& d) { d.close(); }, A::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CKroFileDeleteDialog dialog("/pictures/a.jpg", true);
        EXPECT_EQ(dialog.Button(A::Yes)->text(), "YES");
        // singleShot(0) queues the action, so it runs only after Ask has shown the dialog and
        // started waiting; Enter counts as YES, while Escape and the close box count as Cancel.
        QTimer::singleShot(0, &dialog, [&] { c.act(dialog); });
        EXPECT_EQ(dialog.Ask(), c.expected);
    }
}

TEST(FileDeleteDialogTest, ShowsThePathAndWhereThePictureGoes) {
    CKroFileDeleteDialog trash("/pictures/a.jpg", true);
    CKroFileDeleteDialog plain("/pictures/a.jpg", false);
    EXPECT_EQ(trash.windowTitle(), "Delete Files");
    EXPECT_EQ(trash.QuestionText(), "Delete File?");
    EXPECT_EQ(trash.PathLabel()->path(), "/pictures/a.jpg");
    EXPECT_TRUE(trash.PathLabel()->pathEllipsis());
    // The second constructor argument picks the note: true mentions the trash, false says the file
    // is deleted for good.
    EXPECT_TRUE(trash.NoteText().contains("trash"));
    EXPECT_TRUE(plain.NoteText().contains("for good"));
}

TEST(PathLabelTest, LongPathsLoseTheMiddleOfTheirFolder) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QString path = "/home/user/Pictures/Lumo/2024/specimen-series/sample_0001.jpg";
    // The budget is the drawn width of the path with its middle folders replaced by "...", so the
    // middle-elided result must fit exactly that width.
    const int width = metrics.horizontalAdvance("/home/user/Pictures/.../sample_0001.jpg");

    // A width of 10000 fits the whole path, which comes back unchanged.
    EXPECT_EQ(CStaticFilespec::elidePath(path, metrics, 10000, true), path);
    const QString middle = CStaticFilespec::elidePath(path, metrics, width, true);
    EXPECT_TRUE(middle.startsWith("/home/")) << middle.toStdString();
    EXPECT_TRUE(middle.endsWith(".../sample_0001.jpg")) << middle.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(middle), width);
    // With false the end is cut instead, so the start of the folder survives and the .jpg is lost.
    const QString end = CStaticFilespec::elidePath(path, metrics, width, false);
    EXPECT_TRUE(end.startsWith("/home/user/")) << end.toStdString();
    EXPECT_FALSE(end.endsWith(".jpg"));
    // Not even the name fits: the name itself is shortened.
    EXPECT_LE(metrics.horizontalAdvance(CStaticFilespec::elidePath(path, metrics, 40, true)), 40);
}

TEST(FileInfoDialogTest, ShowsSizeDateAndCaptureTexts) {
    test::TempImageFolder dir;
    Image image = Image::create(64, 48, PixelFormat::BGR24);
    ExifFields exif;
    exif.dateTimeOriginal = "2024:03:05 12:34:56";
    exif.exposureTime = ExifRational{1, 60};
    exif.makerNote = markedExifText("[Fine][2048x1536]");
    exif.userComment = markedExifText("[2048x1536]");
    const EncodeResult encoded = encodeImage(image, ImageFileType::Jpeg, 2, &exif);
    ASSERT_TRUE(encoded.ok());
    std::vector<std::uint8_t> bytes = encoded.bytes;
    // 1,048,576 bytes is 1024 x 1024, shown as 1.00 MB; the zeros after the JPEG data still leave
    // its EXIF texts readable.
    bytes.resize(1'048'576, 0);  // padding after the picture: an exact mebibyte
    ASSERT_TRUE(writeFileAtomically(dir.image("shot.jpg"), bytes).ok());

    CKroFileInfoDialog dialog(QString::fromStdString(dir.image("shot.jpg")));
    EXPECT_EQ(dialog.windowTitle(), "File Information");
    EXPECT_EQ(dialog.PathLabel()->path().toStdString(), dir.image("shot.jpg"));
    EXPECT_EQ(dialog.SizeText(), "1.00 MB");
    EXPECT_FALSE(dialog.DateText().isEmpty());
    const QString capture = dialog.CaptureText();
    EXPECT_TRUE(capture.contains("Mode: [Fine][2048x1536]")) << capture.toStdString();
    EXPECT_TRUE(capture.contains("Taken: 2024:03:05 12:34:56")) << capture.toStdString();
    EXPECT_TRUE(capture.contains("Exposure: 1/60 s")) << capture.toStdString();

    // A file that does not exist leaves every text empty.
    CKroFileInfoDialog missing(QString::fromStdString(dir.image("gone.jpg")));
    EXPECT_TRUE(missing.SizeText().isEmpty());
    EXPECT_TRUE(missing.DateText().isEmpty());
    EXPECT_TRUE(missing.CaptureText().isEmpty());
}

TEST(DriveInfoDialogTest, ShowsTheChosenDriveAndReportsUnreadableSpace) {
    // Index 1 is chosen at construction, so /home is read first; /usb has no entry in spaces, so
    // reading it fails.
    const std::vector<Drive> drives = {
        {"/", "/  ext4 /dev/sda1"}, {"/home", "/home  ext4 /dev/sda2"}, {"/usb", "/usb  vfat x"}};
    const std::map<std::string, DriveSpace> spaces = {
        {"/", {4'294'967'296, 1'073'741'824, 3'221'225'472}},
        {"/home", {1'073'741'825, 1'048'576, 1'072'693'249}}};
    std::vector<std::pair<int, int>> reports;
    CKroDriveInfoDlg dialog(
        drives, 1, [&](int code, int subCode) { reports.emplace_back(code, subCode); },
        [&](const std::string& mount) -> std::optional<DriveSpace> {
            const auto it = spaces.find(mount);
            return it == spaces.end() ? std::nullopt : std::optional(it->second);
        });
    EXPECT_EQ(dialog.windowTitle(), "Drive Information");
    ASSERT_EQ(dialog.DriveList()->count(), 3);
    EXPECT_EQ(dialog.DriveList()->itemText(2), "/usb  vfat x");
    EXPECT_EQ(dialog.DriveList()->currentIndex(), 1);
    // 1,073,741,825 bytes is one byte over 1 GiB and shows as 1.00 GB. Used is 1,072,693,249 /
    // 1,048,576 = 1023.00, still under a GiB, so it is shown in MB. Each figure is right-aligned
    // in 11 characters.
    EXPECT_EQ(dialog.CapacityText(), "    1.00 GB");
    EXPECT_EQ(dialog.FreeText(), "    1.00 MB");
    EXPECT_EQ(dialog.UsedText(), " 1023.00 MB");

    dialog.DriveList()->setCurrentIndex(0);
    EXPECT_EQ(dialog.CapacityText(), "    4.00 GB");
    EXPECT_EQ(dialog.UsedText(), "    3.00 GB");
    // A successful read reports nothing.
    EXPECT_TRUE(reports.empty());

    dialog.DriveList()->setCurrentIndex(2);
    // Only the failed read of /usb calls the report callback, once, with the pair 801, 2, and the
    // figures fall back to 0.00 MB.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{801, 2}}));
    EXPECT_EQ(dialog.CapacityText(), "    0.00 MB");
    EXPECT_EQ(dialog.FreeText(), "    0.00 MB");
}

TEST(DriveInfoDialogTest, WithoutAChoiceNothingIsRead) {
    int reads = 0;
    // An empty list with a requested index of 1 selects nothing, so the reader is never called and
    // the empty report callback is never invoked.
    CKroDriveInfoDlg dialog({}, 1, {}, [&](const std::string&) -> std::optional<DriveSpace> {
        ++reads;
        return std::nullopt;
    });
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(dialog.CapacityText().isEmpty());
}

}  // namespace
}  // namespace lumo
