/*
 * Runs the merge dialog end to end with real picture files written into a per-test temporary
 * folder, with thumbnails made for them, and with FakeSave in place of the program's save service.
 * The fixture points the dialog's context at that folder: thumbnails lists the thumbnail folder
 * newest first, the colour table path does not exist, and save records every request. Pictures
 * load on a worker, so tests wait with QTest::qWaitFor or QTRY_VERIFY until pages stop loading or
 * a save ends. Only then do they check the composite, the strip, the unsaved flag or the files
 * written. The last test reads the channel file back with libtiff.
 */
#include "merge/ui/merge_dialog.h"

#include <gtest/gtest.h>

#include <tiffio.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/frame_sizes.h"
#include "imaging/image_file.h"
#include "library/thumbnail_maker.h"
#include "library/thumbnail_name.h"
#include "merge/merge_save_service.h"
#include "merge/ui/channel_page.h"
#include "merge/ui/merge_strip.h"
#include "output/picture_save.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// The program's save, as the main frame does it: the composite written through the save step
// (with its thumbnail), its end reported later on the UI thread.
class FakeSave : public MergeSaveService {
public:
    // folder_ is where every NextSaveName answer points.
    explicit FakeSave(fs::path folder) : folder_(std::move(folder)) {}

    // Always answers merged.tif in the test folder, and counts the call; the plain Save in the
    // first dialog test makes exactly one.
    std::string NextSaveName() override {
        ++nextNames;
        return (folder_ / "merged.tif").string();
    }
    std::string ChooseSaveName(const std::string&) override { return chosen; }
    // Every requested path goes into saves, even when fail is set and nothing is written. done
    // runs from a single-shot timer, so it arrives through the event loop after SaveComposite has
    // returned, even with a delay of 0.
    void SaveComposite(const Image& composite, const std::string& path, const PictureRecord&,
                       SaveDone done) override {
        saves.push_back(path);
        bool saved = false;
        if (!fail) {
            SaveRequest request;
            request.picture = composite;
            request.path = path;
            request.saveFormat = save_format::kTiff;
            saved = savePicture(request).error.ok();
        }
        QTimer::singleShot(delayMs, [done, saved] { done(saved); });
    }

    int nextNames = 0;
    // The path ChooseSaveName returns, which Save As uses.
    std::string chosen;
    std::vector<std::string> saves;
    bool fail = false;
    // Milliseconds before done is called. A nonzero delay keeps the dialog in its saving state
    // long enough to observe it.
    int delayMs = 0;

private:
    fs::path folder_;
};

class MergeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own folder named after the test, emptied first so files from an
        // earlier run cannot appear. The s folder holds the thumbnails.
        dir = fs::path(::testing::TempDir()) / "merge_ui" / info->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "s");
        // Sorts the thumbnails by modification time, newest first. greyPicture back-dates each
        // thumbnail, so its age argument sets this order.
        context.thumbnails = [this] {
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(dir / "s")) {
                found.push_back(entry.path());
            }
            std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
                return fs::last_write_time(a) > fs::last_write_time(b);
            });
            std::vector<std::string> paths;
            for (const fs::path& p : found) {
                paths.push_back(p.string());
            }
            return paths;
        };
        context.colorTablePath = (dir / "ColorTable.csv").string();
        // save is assigned in place rather than replaced, so context.save keeps pointing at the
        // same object for the whole test.
        save = FakeSave(dir);
        context.save = &save;
    }

    // A grey picture of one value with a brighter block in its top-left corner, and its
    // thumbnail; `age` minutes old.
    std::string greyPicture(const std::string& name, int width, int height, int value,
                            int block = 0, int age = 0) {
        Image grey = Image::create(width, height, PixelFormat::Gray8);
        std::memset(grey.bits(), value, grey.byteSize());
        // Gray8 stores one byte per pixel, so each of the first block rows gets block bytes of
        // 255.
        for (int y = 0; y < block; ++y) {
            std::memset(grey.row(y), 255, static_cast<std::size_t>(block));
        }
        const auto path = (dir / name).string();
        const EncodeResult encoded = encodeImage(grey, imageFileTypeFromPath(path), 2, nullptr);
        EXPECT_TRUE(encoded.ok());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.bytes.data()),
                   static_cast<std::streamsize>(encoded.bytes.size()));
        // The picture and its thumbnail are both back-dated by age minutes. With ages 30, 20 and
        // 10, the first picture is the oldest.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
        EXPECT_EQ(ThumbnailMaker::MakeOne(path), ThumbnailMaker::Outcome::Made);
        // MakeOne writes the thumbnail into the s folder under thumbnailNameForImage(path). Its
        // time is set again because making it stamps it with the current time.
        fs::last_write_time(dir / "s" / thumbnailNameForImage(path),
                            fs::file_time_type::clock::now() - std::chrono::minutes(age));
        return path;
    }

    // Loads into the page of the selected tab and waits for the worker to land the picture.
    static bool loadAndWait(MergeDialog& dialog, const std::string& path) {
        // The page is taken before the load. loadIntoCurrent is false when no load starts, and the
        // wait is false if the page is still loading after 30 seconds.
        ChannelPage* page = dialog.page(dialog.tabs()->currentIndex());
        return dialog.loadIntoCurrent(QString::fromStdString(path)) &&
               QTest::qWaitFor([page] { return !page->isLoading(); }, 30000);
    }

    fs::path dir;
    FakeSave save{{}};
    MergeDialogContext context;
    MergeDialogMemory memory;
};

// Finds the strip item whose picture path matches, or null when the picture is not on the page
// shown.
QListWidgetItem* itemFor(MergeStrip* strip, const std::string& picture) {
    for (int i = 0; i < strip->list()->count(); ++i) {
        if (strip->imagePathOf(strip->list()->item(i)) == picture) {
            return strip->list()->item(i);
        }
    }
    return nullptr;
}

TEST_F(MergeDialogTest, ThreeGreyFinePicturesMergedAsRedGreenBlueAndSaved) {
    const std::string pictures[3] = {
        greyPicture("ch1.tif", kFineWidth, kFineHeight, 200, 16, 30),
        greyPicture("ch2.tif", kFineWidth, kFineHeight, 100, 0, 20),
        greyPicture("ch3.tif", kFineWidth, kFineHeight, 50, 0, 10),
    };
    // Three pages in Merge Channel mode, where each page carries a colour; pages 0..2 are expected
    // to come up Red, Green and Blue.
    memory.channelCount = 3;
    MergeDialog dialog(context, memory);
    dialog.show();
    EXPECT_FALSE(dialog.isUnsaved());
    QTest::mouseClick(dialog.modeRadio(MergeMode::MergeChannel), Qt::LeftButton);
    const char* colours[3] = {"Red", "Green", "Blue"};

    MergeStrip* strip = dialog.strip();
    ASSERT_EQ(strip->list()->count(), 3);
    // Oldest at the left.
    EXPECT_EQ(strip->imagePathOf(strip->list()->item(0)), pictures[0]);
    for (int k = 0; k < 3; ++k) {
        dialog.tabs()->setCurrentIndex(k);
        QListWidgetItem* item = itemFor(strip, pictures[k]);
        ASSERT_NE(item, nullptr);
        const QPoint at = strip->list()->visualItemRect(item).center();
        QTest::mousePress(strip->list()->viewport(), Qt::LeftButton, {}, at);
        // The double click loads the item's picture into the page of the selected tab, which is
        // then ticked for merging.
        QTest::mouseDClick(strip->list()->viewport(), Qt::LeftButton, {}, at);
        ChannelPage* page = dialog.page(k);
        ASSERT_TRUE(QTest::qWaitFor([page] { return !page->isLoading(); }, 30000));
        EXPECT_TRUE(page->mergeBox()->isChecked());
        EXPECT_EQ(page->fileEdit()->text().toStdString(), pictures[k]);
        EXPECT_EQ(page->colorList()->currentText(), QString::fromLatin1(colours[k]));
    }
    EXPECT_TRUE(dialog.isUnsaved());
    ASSERT_EQ(dialog.composite().width(), kFineWidth);

    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    // QTRY_VERIFY keeps the event loop turning until FakeSave's timer reports the end of the save.
    QTRY_VERIFY(!dialog.isSaving());
    EXPECT_FALSE(dialog.isUnsaved());
    EXPECT_EQ(save.nextNames, 1);
    ASSERT_EQ(save.saves.size(), 1u);
    EXPECT_EQ(dialog.compositeName(), (dir / "merged.tif").string());
    // The strip shows the newest page, with the composite on it.
    EXPECT_NE(itemFor(strip, (dir / "merged.tif").string()), nullptr);
    EXPECT_GE(strip->first(), 0);

    const DecodeResult saved = loadImageFile((dir / "merged.tif").string());
    ASSERT_TRUE(saved.ok()) << saved.message;
    ASSERT_EQ(saved.image.format(), PixelFormat::BGR24);
    // Rows are BGR, so byte 2 is red. In the middle each channel's grey lands in its own colour:
    // 200 red, 100 green, 50 blue.
    const std::uint8_t* middle = saved.image.row(kFineHeight / 2) + (kFineWidth / 2) * 3;
    EXPECT_EQ(middle[2], 200);                        // red
    EXPECT_EQ(middle[1], 100);                        // green
    EXPECT_EQ(middle[0], 50);                         // blue
    const std::uint8_t* corner = saved.image.row(0);  // the first picture's block, top left
    // ch1's block of 255 shows only in red; green there still holds ch2's 100.
    EXPECT_EQ(corner[2], 255);
    EXPECT_EQ(corner[1], 100);
    // The last row lies outside the block, so its red is ch1's plain 200.
    EXPECT_EQ(saved.image.row(kFineHeight - 1)[2], 200);
}

TEST_F(MergeDialogTest, UnsavedUntilASaveSucceedsAndSaveAsSavesOnce) {
    const std::string picture = greyPicture("a.bmp", 64, 48, 120);
    MergeDialog dialog(context, memory);
    int questions = 0;
    // askSave replaces the question asked on Close; returning false answers No.
    dialog.askSave = [&] {
        ++questions;
        return false;
    };
    dialog.show();
    ASSERT_TRUE(loadAndWait(dialog, picture));
    EXPECT_TRUE(dialog.isUnsaved());

    // A failed save leaves the dialog unsaved and enabled again, ready for another try.
    save.fail = true;
    dialog.save();
    QTRY_VERIFY(!dialog.isSaving());
    EXPECT_TRUE(dialog.isUnsaved());
    EXPECT_TRUE(dialog.isEnabled());

    // While a save runs the dialog is disabled, and Escape does not close it.
    save.fail = false;
    save.delayMs = 50;
    save.chosen = (dir / "chosen.tif").string();
    const std::size_t before = save.saves.size();
    // Save As takes its path from ChooseSaveName. The 50 ms delay keeps the save running while the
    // next checks run.
    QTest::mouseClick(dialog.saveAsButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isSaving());
    EXPECT_FALSE(dialog.isEnabled());
    // reject() is called directly, the way Escape would call it.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    QTRY_VERIFY(!dialog.isSaving());
    ASSERT_EQ(save.saves.size(), before + 1);
    EXPECT_EQ(save.saves.back(), save.chosen);
    EXPECT_EQ(dialog.compositeName(), save.chosen);
    EXPECT_FALSE(dialog.isUnsaved());
    EXPECT_TRUE(fs::exists(save.chosen));

    // Saved: Close asks nothing. Changed again: it asks, and No closes without saving.
    QTest::mouseClick(dialog.page(0)->shiftButton(ChannelPage::kRight), Qt::LeftButton);
    // Shifting the first channel changes the composite, so the dialog counts as unsaved again.
    EXPECT_TRUE(dialog.isUnsaved());
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    // Close asked exactly once, and the No answer closed the dialog without requesting another
    // save.
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(save.saves.size(), before + 1);
}

TEST_F(MergeDialogTest, ChannelCountModeAndPageCarryOver) {
    const std::string picture = greyPicture("a.bmp", 64, 48, 120);
    memory.channelCount = 12;
    {
        MergeDialog dialog(context, memory);
        dialog.show();
        // 12 is above the largest count the dialog takes, so it opens with 9. A request for 0 is
        // raised to 1.
        EXPECT_EQ(dialog.channelCount(), 9);
        dialog.setChannelCount(0);
        EXPECT_EQ(dialog.channelCount(), 1);
        // Raising the count through the spin box adds pages, labelled CH1, CH2 and onward.
        dialog.countBox()->setValue(3);
        ASSERT_EQ(dialog.channelCount(), 3);
        EXPECT_EQ(dialog.tabs()->tabText(2), QStringLiteral("CH3"));
        // A page added later starts with R and Red.
        EXPECT_EQ(dialog.page(2)->colorList()->currentText(), QStringLiteral("Red"));
        dialog.tabs()->setCurrentIndex(2);
        ASSERT_TRUE(loadAndWait(dialog, picture));
        EXPECT_EQ(dialog.composite().width(), 64);
        // Removing the page that took part leaves a black composite.
        dialog.setChannelCount(2);
        EXPECT_EQ(dialog.composite().row(10)[0], 0);
        QTest::mouseClick(dialog.modeRadio(MergeMode::MergeChannel), Qt::LeftButton);
    }
    // Once the dialog is gone, memory holds its last count and mode, and the next dialog opens
    // with them.
    EXPECT_EQ(memory.channelCount, 2);
    EXPECT_EQ(memory.mode, MergeMode::MergeChannel);
    MergeDialog again(context, memory);
    EXPECT_EQ(again.channelCount(), 2);
    EXPECT_TRUE(again.modeRadio(MergeMode::MergeChannel)->isChecked());
    // In Merge Channel mode a page shows its colour list.
    EXPECT_TRUE(again.page(1)->colorList()->isVisibleTo(again.page(1)));
}

TEST_F(MergeDialogTest, LoadPathOpensInTheFirstChannelAndBadFilesAreReported) {
    // loadPath makes the dialog load this file into the first channel when it is shown. The file
    // is then overwritten with the three-value picture below.
    context.loadPath = greyPicture("ramp.tif", 8, 8, 50);
    const std::string black = greyPicture("black.bmp", 8, 8, 0);
    {
        Image ramp = Image::create(8, 8, PixelFormat::Gray8);
        // An 8x8 Gray8 picture has 64 bytes. The first 32 are 200, the last 32 are 50, and the
        // first four are then zeroed, so bestFit sees the span 50..200.
        std::memset(ramp.bits(), 200, 32);
        std::memset(ramp.bits() + 32, 50, 32);
        std::memset(ramp.bits(), 0, 4);
        const EncodeResult encoded = encodeImage(ramp, ImageFileType::Tiff, 0, nullptr);
        std::ofstream(context.loadPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.bytes.data()),
                   static_cast<std::streamsize>(encoded.bytes.size()));
    }
    std::ofstream(dir / "broken.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 not a picture";
    MergeDialog dialog(context, memory);
    QStringList messages;
    dialog.showMessage = [&](const QString& text) { messages << text; };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.page(0)->isLoading(); }, 30000));
    EXPECT_FALSE(dialog.isUnsaved());  // a freshly opened dialog counts as saved
    EXPECT_EQ(dialog.page(0)->fileEdit()->text().toStdString(), context.loadPath);
    EXPECT_TRUE(dialog.page(0)->mergeBox()->isChecked());

    dialog.tabs()->setCurrentIndex(1);
    // loadAndWait is still true for a broken file, because the load starts and ends. The page then
    // reports the error through showMessage and stays unticked.
    EXPECT_TRUE(loadAndWait(dialog, (dir / "broken.jpg").string()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("broken.jpg")));
    EXPECT_FALSE(dialog.page(1)->mergeBox()->isChecked());
    ASSERT_TRUE(loadAndWait(dialog, black));

    // Best Fit on every page: the black one is left alone, the other stretched (50..200).
    QTest::mouseClick(dialog.bestFitAllButton(), Qt::LeftButton);
    // The span 50..200 gives contrast 70 and brightness 1. The black page has no span, so both its
    // sliders stay at 0.
    EXPECT_EQ(dialog.page(0)->slider(ChannelPage::kContrast)->value(), 70);
    EXPECT_EQ(dialog.page(0)->slider(ChannelPage::kBrightness)->value(), 1);
    EXPECT_EQ(dialog.page(1)->slider(ChannelPage::kContrast)->value(), 0);
    EXPECT_EQ(dialog.page(1)->slider(ChannelPage::kBrightness)->value(), 0);
    // 200 in the first channel became 252 and 50 became 0 (Stack RGB keeps all three planes).
    EXPECT_EQ(dialog.composite().memRow(0)[5 * 3], 252);
    EXPECT_EQ(dialog.composite().memRow(7)[3], 0);
}

TEST_F(MergeDialogTest, PicturesLoadOnAWorkerWhileTheDialogStaysUsable) {
    const std::string fine = greyPicture("fine.tif", kFineWidth, kFineHeight, 90);
    const std::string small = greyPicture("small.bmp", 64, 48, 30);
    MergeDialog dialog(context, memory);
    dialog.show();
    ChannelPage* first = dialog.page(0);
    ChannelPage* second = dialog.page(1);
    // loadIntoCurrent returns as soon as the read is handed to the worker.
    ASSERT_TRUE(dialog.loadIntoCurrent(QString::fromStdString(fine)));
    // Back before the picture is read (it can land only through the event loop), busy.
    EXPECT_TRUE(first->isLoading());
    // The file edit is filled only when the picture lands.
    EXPECT_TRUE(first->fileEdit()->text().isEmpty());
    EXPECT_EQ(dialog.cursor().shape(), Qt::BusyCursor);
    // A second load of the same channel is ignored; another channel loads meanwhile.
    EXPECT_FALSE(dialog.loadIntoCurrent(QString::fromStdString(small)));
    dialog.tabs()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.loadIntoCurrent(QString::fromStdString(small)));
    // A channel cleared while it reads drops the picture.
    dialog.tabs()->setCurrentIndex(2);
    ASSERT_TRUE(dialog.loadIntoCurrent(QString::fromStdString(small)));
    // Clear is pressed while page 2 is still reading. The picture that arrives later is discarded,
    // so the page stays empty and unticked.
    QTest::mouseClick(dialog.page(2)->clearButton(), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !first->isLoading() && !second->isLoading() && !dialog.page(2)->isLoading(); },
        30000));
    // The busy cursor lasts only while a page is loading.
    EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(first->fileEdit()->text().toStdString(), fine);
    EXPECT_EQ(second->fileEdit()->text().toStdString(), small);
    EXPECT_TRUE(dialog.page(2)->fileEdit()->text().isEmpty());
    EXPECT_FALSE(dialog.page(2)->mergeBox()->isChecked());
    EXPECT_TRUE(dialog.isUnsaved());
    // Both landed in the composite (Stack RGB keeps every plane): 90 + 30 where they overlap.
    ASSERT_EQ(dialog.composite().width(), kFineWidth);
    // fine is 90 everywhere and small (64x48) adds 30 in the rows it covers, giving 120. The last
    // row lies outside small and stays 90.
    EXPECT_EQ(dialog.composite().memRow(5)[0], 120);
    EXPECT_EQ(dialog.composite().memRow(kFineHeight - 1)[0], 90);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Save Channels writes the ticked channels as planes named after their dyes; what cannot be
// saved is reported and leaves no file.
TEST_F(MergeDialogTest, SaveChannelsWritesOnePlanePerTickedChannel) {
    const std::string a = greyPicture("a.bmp", 32, 24, 120);
    // a is 32 pixels wide and b is 16, both 24 high; the saved planes take the wider width.
    const std::string b = greyPicture("b.bmp", 16, 24, 60);
    memory.channelCount = 3;
    MergeDialog dialog(context, memory);
    dialog.show();
    QTest::mouseClick(dialog.modeRadio(MergeMode::MergeChannel), Qt::LeftButton);
    QStringList messages;
    dialog.showMessage = [&](const QString& text) { messages << text; };
    std::vector<bool> ends;
    dialog.channelsSaved = [&](bool saved) { ends.push_back(saved); };
    QString target;
    dialog.chooseChannelsFile = [&] { return target; };

    target = QString::fromStdString((dir / "none.tif").string());
    // Nothing is loaded yet, so no channel is ticked. The message starts with No channel, and
    // channelsSaved is still called, which is why ends reaches 2 after the next attempt.
    dialog.saveChannels();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("No channel"))) << messages[0].toStdString();

    for (int k = 0; k < 2; ++k) {
        dialog.tabs()->setCurrentIndex(k);
        ASSERT_TRUE(loadAndWait(dialog, k == 0 ? a : b));
    }
    // A target inside a folder that does not exist fails on write. channelsSaved reports false and
    // the message says the file could not be written.
    target = QString::fromStdString((dir / "missing" / "x.tif").string());
    dialog.saveChannels();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 2; }, 30000));
    EXPECT_FALSE(ends[1]);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("could not be written")))
        << messages[1].toStdString();

    target = QString::fromStdString((dir / "channels").string());  // the type is added
    QTest::mouseClick(dialog.saveChannelsButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() == 3; }, 30000));
    EXPECT_TRUE(ends[2]);
    // A successful save adds no message.
    EXPECT_EQ(messages.size(), 2);
    // Neither failed attempt left a file behind or created the missing folder.
    EXPECT_FALSE(fs::exists(dir / "none.tif"));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // A null handler stops libtiff from printing warnings while the file is read back.
    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen((dir / "channels.tif").c_str(), "r"),
                                               TIFFClose);
    ASSERT_TRUE(tif);
    // There is one directory per ticked channel, and the first directory's description records
    // channels=2.
    EXPECT_EQ(TIFFNumberOfDirectories(tif.get()), 2);
    char* description = nullptr;
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_IMAGEDESCRIPTION, &description));
    EXPECT_NE(std::string(description).find("channels=2\n"), std::string::npos);
    std::uint32_t width = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
    EXPECT_EQ(width, 32u);  // the wider channel's width
    std::uint8_t row[32];
    // Directory 1 holds b. Its first row is 60 up to b's width of 16 and 0 in the padding out to
    // 32.
    ASSERT_TRUE(TIFFSetDirectory(tif.get(), 1));
    ASSERT_GE(TIFFReadScanline(tif.get(), row, 0, 0), 0);
    EXPECT_EQ(row[0], 60);
    EXPECT_EQ(row[31], 0);  // beyond the narrower channel
}

}  // namespace
}  // namespace lumo
