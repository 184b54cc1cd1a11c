/*
 * Tests the JPEG quality dialog, the overlay selection dialog and the file dialog without showing
 * any of them. The quality dialog is checked for how it clamps its preset and reads its radio
 * buttons. The overlay dialog is checked for the mask it reports after accept or reject. The file
 * dialog has its warn, confirm and askJpegQuality callbacks replaced by lambdas that record, count
 * or answer, so each acceptName call can be driven directly and its outcome read back through
 * path, imageType and jpegQuality.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include "output/ui/file_dialog.h"
#include "output/ui/jpeg_quality_dialog.h"
#include "output/ui/overlay_select_dialog.h"

namespace lumo {
namespace {

TEST(JpegQualityDialogTest, PresetIsClampedAndChoiceFollowsTheButtons) {
    // Presets 0 to 2 are shown as given; 3 and -1 lie outside that range and fall back to 0.
    for (auto [preset, shown] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}}) {
        CKroJpegQuality dialog(preset);
        EXPECT_EQ(dialog.choice(), shown) << preset;
    }
    CKroJpegQuality dialog(0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Jpeg Quality"));
    // Ticking button 2 after construction changes choice, so choice reads the buttons rather than
    // returning the stored preset.
    dialog.button(2)->setChecked(true);
    EXPECT_EQ(dialog.choice(), 2);
    EXPECT_EQ(dialog.button(1)->text(), QStringLiteral("Normal"));
}

TEST(OverlaySelectDialogTest, SelectionOfEnabledBoxesAfterOk) {
    struct Case {
        bool annotations, scale, tickA, tickS;
        // A mask where the annotation box adds 1 and the scale box adds 2, so both ticked gives 3.
        int expected;
    };
    const Case cases[] = {
        {true, true, true, true, 3},   {true, true, true, false, 1}, {true, true, false, true, 2},
        {true, true, false, false, 0}, {false, true, true, true, 2},  // disabled boxes never count
    };
    for (const Case& c : cases) {
        CKroOverlaySelect dialog(c.annotations, c.scale);
        dialog.annotationBox()->setChecked(c.tickA);
        dialog.scaleBox()->setChecked(c.tickS);
        dialog.accept();
        EXPECT_EQ(dialog.selection(), c.expected);
    }
    // Rejecting leaves the selection at 0 even though a box was ticked.
    CKroOverlaySelect cancelled(true, true);
    cancelled.annotationBox()->setChecked(true);
    cancelled.reject();
    EXPECT_EQ(cancelled.selection(), 0);
}

// warnings collects every warn text, confirmations counts overwrite prompts, confirmAnswer is what
// confirm replies, and quality is what the quality prompt returns, with nullopt standing for a
// cancelled prompt.
struct FileDialogFixture : ::testing::Test {
    QTemporaryDir dir;
    QStringList warnings;
    int confirmations = 0;
    bool confirmAnswer = true;
    std::optional<int> quality = 1;

    // initialFormat chooses which filter starts selected, which decides the extension added to a
    // bare name.
    std::unique_ptr<CKroFileDialog> saveDialog(int initialFormat = 0) {
        auto d = std::make_unique<CKroFileDialog>(CKroFileDialog::Mode::Save, QString(),
                                                  QString::fromLatin1(CKroFileDialog::kImageFilter),
                                                  false, initialFormat);
        d->setWindowTitle(QStringLiteral("File Save Dialog"));
        // The lambdas capture this, so each dialog must not outlive the fixture that made it.
        d->warn = [this](const QString& text, const QString&) { warnings << text; };
        d->confirm = [this](const QString&, const QString&) {
            ++confirmations;
            return confirmAnswer;
        };
        d->askJpegQuality = [this](int) { return quality; };
        return d;
    }
};

TEST_F(FileDialogFixture, SaveChecksNamesExtensionsAndQuality) {
    auto d = saveDialog();
    // The '+' makes the name invalid; the warning shows the full name, a line break, then the
    // reason.
    EXPECT_FALSE(d->acceptName(dir.filePath(QStringLiteral("a+b.jpg"))));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("a+b.jpg\nThe above file name is invalid.")));

    // The save filter has no PNG entry, so a .png name is refused with a format warning.
    EXPECT_FALSE(d->acceptName(dir.filePath(QStringLiteral("a.png"))));
    EXPECT_EQ(warnings.value(1), QStringLiteral("unidentified file format"));

    // No extension: the JPEG filter adds ".jpg" and the quality dialog decides.
    quality = std::nullopt;
    EXPECT_FALSE(d->acceptName(dir.filePath(QStringLiteral("pic"))));
    quality = 2;
    EXPECT_TRUE(d->acceptName(dir.filePath(QStringLiteral("pic"))));
    // The bare name gained ".jpg", and imageType 0 marks JPEG.
    EXPECT_EQ(d->path(), dir.filePath(QStringLiteral("pic.jpg")));
    EXPECT_EQ(d->imageType(), 0);
    EXPECT_EQ(d->jpegQuality(), 2);
}

TEST_F(FileDialogFixture, SaveAsksBeforeOverwritingAndFollowsTheInitialFormat) {
    QFile existing(dir.filePath(QStringLiteral("old.tif")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // "old" becomes "old.tif", which already exists, so confirm is asked before accepting.
    auto d = saveDialog(4);  // TIFF: the TIFF filter is selected
    confirmAnswer = false;
    // Declining the overwrite refuses the name after exactly one prompt.
    EXPECT_FALSE(d->acceptName(dir.filePath(QStringLiteral("old"))));
    EXPECT_EQ(confirmations, 1);
    confirmAnswer = true;
    EXPECT_TRUE(d->acceptName(dir.filePath(QStringLiteral("old"))));
    EXPECT_EQ(d->path(), dir.filePath(QStringLiteral("old.tif")));
    EXPECT_EQ(d->imageType(), 2);
}

TEST_F(FileDialogFixture, OpenAndSettingFileModes) {
    CKroFileDialog open(CKroFileDialog::Mode::Open, QString(),
                        QString::fromLatin1(CKroFileDialog::kImageFilter), false, 0);
    open.warn = [this](const QString& text, const QString&) { warnings << text; };
    // An unknown extension in open mode is refused without any warning.
    EXPECT_FALSE(open.acceptName(QStringLiteral("/x/notes.txt")));
    EXPECT_TRUE(warnings.isEmpty());
    // Opening needs an existing file; saving takes a new name.
    const QString picture = dir.filePath(QStringLiteral("pic.JP2"));
    // The file is not yet on disk, so opening it fails.
    EXPECT_FALSE(open.acceptName(picture));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(open.acceptName(dir.path()));  // a folder is not a picture
    EXPECT_TRUE(open.acceptName(picture));
    // The upper-case ".JP2" still matches, and is reported as imageType 3.
    EXPECT_EQ(open.imageType(), 3);
    // PNG is opened, never written.
    const QString png = dir.filePath(QStringLiteral("scan.png"));
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::WriteOnly));
    pngFile.close();
    EXPECT_TRUE(open.acceptName(png));
    EXPECT_EQ(open.imageType(), CKroFileDialog::kPngImageType);
    // A save name that does not exist yet is accepted without an overwrite prompt.
    EXPECT_TRUE(saveDialog()->acceptName(dir.filePath(QStringLiteral("new.bmp"))));

    // A settings dialog with the default extension "kro" and a single-entry filter.
    CKroFileDialog settings(CKroFileDialog::Mode::Save, QStringLiteral("kro"),
                            QStringLiteral("Setting Files(*.kro)|*.kro||"), true, 0);
    // The folder need not exist; saving only appends ".kro" to the bare name.
    EXPECT_TRUE(settings.acceptName(QStringLiteral("/x/scope")));
    EXPECT_EQ(settings.path(), QStringLiteral("/x/scope.kro"));
}

}  // namespace
}  // namespace lumo
