// Pictures and settings of the user are never dropped without a word: the save-changes
// question, the unsaved shot a newer one replaced, a setting file that cannot be read, and
// re-saved pictures that keep their own capture data.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <filesystem>

#include "app/ui/file_commands.h"
#include "app/ui/frame_fixture.h"
#include "document/kro_doc.h"
#include "imaging/exif_texts.h"
#include "imaging/image_file.h"
#include "imaging/image_file_type.h"

namespace lumo {
namespace {

using Answer = FileCommands::SaveChanges;

class UnsavedOnFrameTest : public FrameFixture {
protected:
    CMainFrame& startStill(const std::string& extraUser = {}) {
        writeProgramIni("AutoSave=0\nSavePrefix=Img_\nSaveBody=$###\nFileFormat=0\n" + extraUser);
        CMainFrame& frame = start();
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        frame.StopLive();
        EXPECT_EQ(doc_->SetResolution(13, 1, 2), 1);
        frame.Files()->askSaveChanges = [this] {
            ++asked_;
            return answer_;
        };
        frame.Files()->askJpegQuality = [](int) { return std::optional<int>(0); };
        return frame;
    }
    int asked_ = 0;
    Answer answer_ = Answer::Cancel;
};

TEST_F(UnsavedOnFrameTest, AnUnsavedShotIsAskedAboutAndAnOlderOneStaysReachable) {
    CMainFrame& frame = startStill();
    writeFile("img/other.bmp", "");
    ASSERT_EQ(capture(frame, false), 1);
    ASSERT_EQ(doc_->GetImageState(), ImageState::Captured);
    const Image first = frame.Buffers().GetCurrentStill();

    // Cancel keeps the picture, whatever would have dropped it.
    frame.chooseOpenPath = [&](const QString&) {
        return QString::fromStdString(path("img/other.bmp"));
    };
    frame.Action(action::kOpen)->trigger();
    frame.LoadSettingFileFrom(QString::fromStdString(path("none.kro")));
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(asked_, 3);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
    EXPECT_TRUE(frame.Buffers().GetCurrentStill().sharesPixelsWith(first));
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(presenter_.messages.empty());  // the setting file was never tried

    // A new shot replaces it on screen as before, and the older one can be brought back.
    QAction* previous = frame.Action(action::kPreviousUnsaved);
    ASSERT_NE(previous, nullptr);
    EXPECT_FALSE(previous->isEnabled());
    ASSERT_EQ(capture(frame, false), 1);
    const Image second = frame.Buffers().GetCurrentStill();
    EXPECT_FALSE(second.sharesPixelsWith(first));
    EXPECT_EQ(asked_, 3);  // a shot does not ask
    ASSERT_TRUE(previous->isEnabled());
    previous->trigger();
    EXPECT_TRUE(frame.Buffers().GetCurrentStill().sharesPixelsWith(first));
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
    ASSERT_TRUE(previous->isEnabled());  // the newer, unsaved too, took its place
    previous->trigger();
    EXPECT_TRUE(frame.Buffers().GetCurrentStill().sharesPixelsWith(second));

    // Yes saves it and then closes; the earlier shot is asked about before the close goes on.
    answer_ = Answer::Yes;
    EXPECT_FALSE(frame.close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked_ == 5 || !frame.isVisible(); }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 30000));
    EXPECT_EQ(asked_, 5);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "img" / "Img_001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "img" / "Img_002.jpg"));
    EXPECT_TRUE(presenter_.errors.empty());
}

TEST_F(UnsavedOnFrameTest, AFailedSaveStillAsksAndNoClosesWithoutSaving) {
    CMainFrame& frame = startStill();
    ASSERT_EQ(capture(frame, false), 1);
    // The picture folder is a file: the save fails and the picture stays unsaved.
    std::filesystem::remove_all(dir_ / "img");
    writeFile("img", "");
    answer_ = Answer::Yes;
    EXPECT_FALSE(frame.close());
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
    answer_ = Answer::No;
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(asked_, 2);
}

TEST_F(UnsavedOnFrameTest, AnUnreadableSettingFileLeavesTheIniAsItWas) {
    writeProgramIni("AutoSave=1\nSavePrefix=Mine_\n");
    start();
    ASSERT_TRUE(frame_->close());
    frame_.reset();
    doc_.reset();
    const std::string before = readFile("Lumo1c.ini");
    ASSERT_NE(before.find("SavePrefix=Mine_"), std::string::npos);
    std::filesystem::create_directories(dir_ / "folder.kro");

    struct Case {
        const char* name;
        std::string reason;
    };
    const Case cases[] = {{"missing", "the file does not exist"},
                          {"folder", "it is a folder, not a file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_.messages.clear();
        CMainFrame& frame = start({"/i", path("Lumo1c.ini"), "/c", path(c.name)});
        EXPECT_EQ(doc_->m_AutoSave, 1u);  // the INI's settings, not the defaults
        EXPECT_EQ(doc_->m_SavePrefix, "Mine_");
        EXPECT_TRUE(doc_->SettingFilePath().empty());
        EXPECT_EQ(frame.windowTitle().indexOf(QLatin1String(".kro")), -1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter_.messages.empty(); }, 10000));
        const std::string& text = presenter_.messages.front();
        EXPECT_NE(text.find(path(c.name) + ".kro: " + c.reason), std::string::npos) << text;
        EXPECT_NE(text.find(path("Lumo1c.ini")), std::string::npos) << text;

        // The same for File > Setting > Load.
        ASSERT_TRUE(waitForLiveFrames(frame, 1));
        frame.LoadSettingFileFrom(QString::fromStdString(path("nothere.kro")));
        ASSERT_EQ(presenter_.messages.size(), 2u);
        EXPECT_NE(presenter_.messages[1].find("nothere.kro: the file does not exist"),
                  std::string::npos);
        EXPECT_EQ(doc_->m_SavePrefix, "Mine_");
        EXPECT_TRUE(frame.close());
        frame_.reset();
        doc_.reset();
        EXPECT_EQ(readFile("Lumo1c.ini"), before);
    }
}

// An opened picture saved again keeps the date it was taken and its exposure through every
// format (BMP and JPEG 2000 keep them in their thumbnails), and a picture that had none gets
// none.
TEST_F(UnsavedOnFrameTest, ResavedPicturesKeepTheirOwnCaptureData) {
    CMainFrame& frame = startStill();
    ASSERT_EQ(capture(frame, false), 1);  // a shot of this session, with its own exposure
    const Image picture = frame.Buffers().GetCurrentStill();
    ExifFields fields;
    fields.dateTimeOriginal = "2019:04:05 06:07:08";
    fields.dateTimeDigitized = "2019:04:05 06:07:09";
    fields.exposureTime = ExifRational{1, 30};
    fields.makerNote = markedExifText("[src.jpg][Fine  640x480][ 90,0,0]");
    fields.userComment = markedExifText("PixelResolution= um");
    const EncodeResult source = encodeImage(picture, ImageFileType::Jpeg, 10, &fields);
    ASSERT_TRUE(source.ok());
    {
        std::ofstream out(dir_ / "img" / "src.jpg", std::ios::binary);
        out.write(reinterpret_cast<const char*>(source.bytes.data()),
                  static_cast<std::streamsize>(source.bytes.size()));
    }
    const EncodeResult plain = encodeImage(picture, ImageFileType::Tiff, 0, nullptr);
    ASSERT_TRUE(plain.ok());
    {
        std::ofstream out(dir_ / "img" / "plain.tif", std::ios::binary);
        out.write(reinterpret_cast<const char*>(plain.bytes.data()),
                  static_cast<std::streamsize>(plain.bytes.size()));
    }
    answer_ = Answer::No;

    auto open = [&](const std::string& file) {
        frame.chooseOpenPath = [&](const QString&) { return QString::fromStdString(file); };
        frame.Action(action::kOpen)->trigger();
        EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded) << file;
    };
    auto saveAs = [&](const std::string& file, int type) {
        frame.Files()->chooseSaveAs = [&](int, int, const QString&) {
            return std::optional<FileCommands::SaveAsChoice>(
                FileCommands::SaveAsChoice{QString::fromStdString(file), type, 0});
        };
        EXPECT_EQ(frame.Files()->SaveAs(), 1);
        EXPECT_TRUE(waitUntilIdle(frame));
    };
    // The fields the file (or, for BMP and JPEG 2000, its thumbnail) carries.
    auto carried = [](const std::string& file) {
        const ImageFileType type = imageFileTypeFromPath(file);
        const bool own = type == ImageFileType::Jpeg || type == ImageFileType::Tiff;
        std::vector<std::uint8_t> bytes;
        readFileBytes(own ? file : thumbnailPathFor(file), bytes);
        return readExifFields(bytes).value_or(ExifFields{});
    };

    std::string from = path("img/src.jpg");
    const std::pair<const char*, int> chain[] = {
        {"a.tif", 2}, {"b.bmp", 1}, {"c.jp2", 3}, {"d.jpg", 0}, {"e.tif", 2}};
    for (const auto& [name, type] : chain) {
        SCOPED_TRACE(name);
        open(from);
        const std::string to = path(std::string("img/") + name);
        saveAs(to, type);
        const ExifFields read = carried(to);
        EXPECT_EQ(read.dateTimeOriginal, fields.dateTimeOriginal);
        EXPECT_EQ(read.exposureTime, fields.exposureTime);
        EXPECT_NE(read.dateTimeDigitized, fields.dateTimeDigitized);  // the save's own time
        from = to;
    }
    open(path("img/plain.tif"));
    saveAs(path("img/plain2.tif"), 2);
    const ExifFields none = carried(path("img/plain2.tif"));
    EXPECT_FALSE(none.dateTimeOriginal.has_value());
    EXPECT_FALSE(none.exposureTime.has_value());
    EXPECT_TRUE(presenter_.errors.empty());
}

}  // namespace
}  // namespace lumo
