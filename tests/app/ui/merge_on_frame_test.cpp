// File Merge from the retouch dialog on the real frame: the retouch run ends, the merge dialog
// opens as a session with the picture in its first channel, and its Save writes the composite
// with a thumbnail through the frame's save operation.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "../../retouch/retouch_pictures.h"
#include "app/ui/file_commands.h"
#include "app/ui/main_frame.h"
#include "frame_fixture.h"
#include "imaging/image_file.h"
#include "merge/ui/channel_page.h"
#include "merge/ui/merge_dialog.h"
#include "retouch/ui/retouch_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"
#include "support/picture_compare.h"

namespace lumo {
namespace {

class MergeOnFrameTest : public FrameFixture {
protected:
    // Takes a shot (saved as Img_001.tif) and opens File Merge from the retouch dialog.
    MergeDialog* openMerge(CMainFrame& frame) {
        if (!waitForLiveFrames(frame, 1) || capture(frame, false) != 1) {
            return nullptr;
        }
        QTest::qWait(0);
        frame.Action(action::kRetouch)->trigger();
        if (!QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; })) {
            return nullptr;
        }
        frame.RetouchEditor().Dialog()->action("fileMerge")->trigger();
        return waitForMerge(frame);
    }
    static MergeDialog* waitForMerge(CMainFrame& frame) {
        MergeDialog* merge = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            merge = frame.findChild<MergeDialog*>();
            return merge != nullptr && merge->isVisible();
        });
        return shown ? merge : nullptr;
    }
};

TEST_F(MergeOnFrameTest, FileMergeOpensTheMergeDialogAndSavesTheComposite) {
    writeProgramIni("FineMode=0\nQuickPhotoMode=10\nAutoSave=1\nFileFormat=4\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    ASSERT_EQ(capture(frame, false), 1);
    ASSERT_TRUE(std::filesystem::exists(dir_ / "img" / "Img_001.tif"));
    QTest::qWait(0);

    frame.Action(action::kRetouch)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }));
    frame.RetouchEditor().Dialog()->action("fileMerge")->trigger();
    MergeDialog* merge = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        merge = frame.findChild<MergeDialog*>();
        return merge != nullptr && merge->isVisible();
    }));
    EXPECT_EQ(frame.Operations().State(), OperationState::Merging);
    EXPECT_EQ(frame.RetouchEditor().Dialog(), nullptr);  // the retouch run has ended
    ASSERT_FALSE(merge->composite().isNull());           // the shot is in the first channel

    merge->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !merge->isSaving(); }, 60000));
    EXPECT_FALSE(merge->isUnsaved());
    EXPECT_TRUE(presenter_.errors.empty());
    const auto saved = dir_ / "img" / "Img_002.tif";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "img" / "s" / "Img_002t.jpg"));
    // The TIFF holds the composite, pixel for pixel (a grey one as a grey file).
    EXPECT_EQ(
        test::meanDifference(test::asColour(test::decodedFile(saved.string())), merge->composite()),
        0.0);
    EXPECT_EQ(doc_->GetImageState(), ImageState::LoadedSaved);

    merge->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Operations().IsBusy(); }));
    EXPECT_TRUE(frame.IsInterfaceEnabled());
}

TEST_F(MergeOnFrameTest, SavesAskBeforeReplacingAndSaveAsTakesTheTypeAndQuality) {
    writeProgramIni("FineMode=0\nQuickPhotoMode=10\nAutoSave=1\nFileFormat=4\n");
    CMainFrame& frame = start();
    MergeDialog* merge = openMerge(frame);
    ASSERT_NE(merge, nullptr);
    const std::filesystem::path img = dir_ / "img";

    // What the program's Save As dialog answers (it asks itself before accepting an existing
    // name), and what the replace question answers for a Save onto an existing file.
    std::optional<FileCommands::SaveAsChoice> choice;
    std::vector<QString> dialogs;
    frame.Files()->chooseSaveAs = [&](int, int, const QString&) {
        dialogs.push_back(choice ? choice->path : QString());
        return choice;
    };
    FileCommands::Overwrite answer = FileCommands::Overwrite::Yes;
    std::vector<QString> asked;
    frame.Files()->askOverwrite = [&](const QString& path) {
        asked.push_back(path);
        return answer;
    };
    std::vector<QString> messages;
    frame.Files()->showMessage = [&](const QString& text, const QString&) {
        messages.push_back(text);
    };

    const struct {
        const char* name;
        bool saveAs;
        const char* file;  // the file written (Save: the composite's name so far)
        bool existing;     // the file is there before (with bytes that are no picture)
        FileCommands::Overwrite answer;
        int imageType;   // Save As: the type chosen
        int jpegChoice;  // Save As: the JPEG quality chosen
        bool written;
        ImageFileType type;
        int quality;  // the document's save quality afterwards; -1 not checked
    } cases[] = {
        {"first Save: a new generated name", false, "Img_002.tif", false,
         FileCommands::Overwrite::Yes, 0, 0, true, ImageFileType::Tiff, -1},
        {"second Save, replace refused", false, "Img_002.tif", true, FileCommands::Overwrite::No, 0,
         0, false, ImageFileType::Tiff, -1},
        {"second Save, replace agreed", false, "Img_002.tif", true, FileCommands::Overwrite::Yes, 0,
         0, true, ImageFileType::Tiff, -1},
        {"Save As onto an existing TIFF", true, "Img_001.tif", true, FileCommands::Overwrite::No, 2,
         0, true, ImageFileType::Tiff, -1},
        {"Save As a new JPEG, Basic", true, "merged.jpg", false, FileCommands::Overwrite::No, 0, 2,
         true, ImageFileType::Jpeg, 35},
        {"Save again onto that JPEG keeps Basic", false, "merged.jpg", true,
         FileCommands::Overwrite::Yes, 0, 0, true, ImageFileType::Jpeg, 35},
        {"Save As onto an existing JPEG, Fine", true, "merged.jpg", true,
         FileCommands::Overwrite::No, 0, 0, true, ImageFileType::Jpeg, 2},
        {"Save As a new BMP", true, "merged.bmp", false, FileCommands::Overwrite::No, 1, 0, true,
         ImageFileType::Bmp, -1},
        {"Save As a new JPEG 2000", true, "merged.jp2", false, FileCommands::Overwrite::No, 3, 0,
         true, ImageFileType::Jp2, -1},
        {"Save As an unknown extension", true, "merged.gif", false, FileCommands::Overwrite::Yes, 0,
         0, false, ImageFileType::Unknown, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path target = img / c.file;
        if (c.existing) {
            std::ofstream(target, std::ios::binary) << "no picture";
        }
        asked.clear();
        dialogs.clear();
        messages.clear();
        answer = c.answer;
        choice = FileCommands::SaveAsChoice{QString::fromStdString(target.string()), c.imageType,
                                            c.jpegChoice};
        if (c.saveAs) {
            merge->saveAs();
        } else {
            merge->save();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !merge->isSaving(); }, 60000));
        EXPECT_TRUE(presenter_.errors.empty()) << presenter_.errors.size();
        presenter_.errors.clear();
        EXPECT_EQ(dialogs.size(), c.saveAs ? 1u : 0u);
        // Only a Save onto an existing file asks here; Save As asked in its dialog.
        EXPECT_EQ(asked.size(), c.existing && !c.saveAs ? 1u : 0u);
        std::vector<std::uint8_t> bytes;
        readFileBytes(target.string(), bytes);
        if (c.written) {
            EXPECT_EQ(sniffImageFileType(bytes), c.type);
            EXPECT_FALSE(merge->isUnsaved());
            EXPECT_EQ(doc_->GetLoadPath(), target.string());
        } else {
            EXPECT_TRUE(c.existing ? bytes == std::vector<std::uint8_t>({'n', 'o', ' ', 'p', 'i',
                                                                         'c', 't', 'u', 'r', 'e'})
                                   : bytes.empty());
        }
        if (c.type == ImageFileType::Unknown) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages.front(), QStringLiteral("unidentified file format"));
        }
        if (c.quality >= 0) {
            EXPECT_EQ(doc_->m_SaveQuality, c.quality);
        }
    }
    merge->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Operations().IsBusy(); }));
}

// The retouch edits survive File Merge: the picture in the first channel is the edited one the
// user saw, and "save it first?" answered Yes saves it (edits and all) before the merge opens.
TEST_F(MergeOnFrameTest, FileMergeKeepsTheRetouchEditsAndYesSavesFirst) {
    const struct {
        const char* name;
        bool autoSave;
        bool saveFirst;  // the answer to "save it first?" (asked without AutoSave)
    } cases[] = {
        {"saved automatically", true, false},
        {"not saved, Yes", false, true},
        {"not saved, No", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame_.reset();
        doc_.reset();
        presenter_.errors.clear();
        std::filesystem::remove_all(dir_ / "img");
        std::filesystem::create_directories(dir_ / "img");
        writeProgramIni(std::string("FineMode=0\nQuickPhotoMode=10\nFileFormat=4\nAutoSave=") +
                        (c.autoSave ? "1\n" : "0\n"));
        CMainFrame& frame = start();
        ASSERT_TRUE(waitForLiveFrames(frame, 1));
        doc_->SetLoadPath(std::string());  // as the EXPOSURE button does before a shot
        ASSERT_EQ(capture(frame, false), 1);
        QTest::qWait(0);
        const Image shot = frame.Buffers().GetCurrentStill().clone();
        const std::filesystem::path chosen = dir_ / "img" / "before_merge.tif";
        std::vector<QString> saveAsDialogs;
        frame.Files()->chooseSaveAs = [&](int, int, const QString&) {
            saveAsDialogs.push_back(QString::fromStdString(chosen.string()));
            return std::optional<FileCommands::SaveAsChoice>({saveAsDialogs.back(), 2, 0});
        };

        frame.Action(action::kRetouch)->trigger();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }, 60000));
        CKroRetouchDlg* retouch = frame.RetouchEditor().Dialog();
        std::vector<CKroRetouchDlg::Question> asked;
        retouch->setAsk([&](CKroRetouchDlg::Question q) {
            asked.push_back(q);
            return q != CKroRetouchDlg::Question::SaveForMerge || c.saveFirst;
        });
        retouch->action("negative")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !retouch->busy(); }, 60000));
        const Image edited = retouch->committed().clone();
        ASSERT_EQ(edited.row(7)[5], 255 - shot.row(7)[5]);
        retouch->action("fileMerge")->trigger();
        MergeDialog* merge = waitForMerge(frame);
        ASSERT_NE(merge, nullptr);

        EXPECT_TRUE(presenter_.errors.empty());
        EXPECT_EQ(asked.size(), c.autoSave ? 0u : 1u);
        // The edits are the program's picture now, and the first channel's.
        EXPECT_TRUE(retouch_test::samePixels(frame.Buffers().GetCurrentStill(), edited));
        EXPECT_TRUE(retouch_test::samePixels(merge->page(0)->sourceImage(), edited));
        EXPECT_EQ(doc_->GetCaptureInfo().retouched, 1);
        EXPECT_EQ(saveAsDialogs.size(), c.saveFirst ? 1u : 0u);
        if (c.saveFirst) {
            const DecodeResult saved = loadImageFile(chosen.string());
            ASSERT_TRUE(saved.ok());
            EXPECT_TRUE(retouch_test::samePixels(saved.image, edited));
            EXPECT_EQ(doc_->GetLoadPath(), chosen.string());
        } else if (c.autoSave) {
            EXPECT_EQ(doc_->GetLoadPath(), (dir_ / "img" / "Img_001.tif").string());
        } else {
            EXPECT_EQ(doc_->GetLoadPath(), "");
        }
        merge->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Operations().IsBusy(); }, 60000));
    }
}

}  // namespace
}  // namespace lumo
