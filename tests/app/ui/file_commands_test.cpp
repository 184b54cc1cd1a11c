/*
 * Tests how FileCommands names, formats and confirms a save, with every dialog replaced by a hook
 * of the fixture. SetUp starts a document that saves into img with the prefix Img_. It then
 * installs a save callback that records GetSavePath() and returns 1, and hooks that log messages,
 * answer the overwrite question with overwrite, answer the quality question with quality after
 * logging its preset, and count Save As dialogs that return no choice. Tests set those fields,
 * call Save, and read the records; SaveFormatTest checks saveFormatFor alone.
 */
#include "app/ui/file_commands.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "document/doc_fixture.h"
#include "output/file_output.h"

namespace lumo {
namespace {

class FileCommandsTest : public testing_support::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc_ = start();
        doc_->m_SaveFolder = path("img");
        doc_->m_SavePrefix = "Img_";
        doc_->m_SaveBody = "$###";
        doc_->m_FileFormat = 0;
        // The callback reads the save path at the moment of saving, so saves holds the name that
        // FileCommands chose.
        commands_ = std::make_unique<FileCommands>(*doc_, output_, [this] {
            saves.push_back(doc_->GetSavePath());
            return 1;
        });
        commands_->showMessage = [this](const QString& text, const QString&) { messages << text; };
        commands_->askOverwrite = [this](const QString&) { return overwrite; };
        commands_->askJpegQuality = [this](int preset) {
            presets.push_back(preset);
            return quality;
        };
        commands_->chooseSaveAs = [this](int, int, const QString&) {
            ++saveAsDialogs;
            return std::optional<FileCommands::SaveAsChoice>();
        };
    }

    std::unique_ptr<CKroDoc> doc_;
    CKroFileOutput output_;
    std::unique_ptr<FileCommands> commands_;
    std::vector<std::string> saves;
    QStringList messages;
    std::vector<int> presets;
    // The default answers are quality 1 and overwrite Yes; an empty quality stands for Cancel in
    // the quality dialog.
    std::optional<int> quality = 1;
    FileCommands::Overwrite overwrite = FileCommands::Overwrite::Yes;
    int saveAsDialogs = 0;
};

TEST_F(FileCommandsTest, NothingToSaveWithoutAPicture) {
    EXPECT_FALSE(commands_->CanSave());
    EXPECT_EQ(commands_->Save(), 0);
    EXPECT_EQ(commands_->SaveAs(), 0);
    // Save and SaveAs each show the same no-image message and return 0, and neither opens a
    // dialog.
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("No image\nquit this operation")));
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(saveAsDialogs, 0);
}

TEST_F(FileCommandsTest, UnsavedShotGetsTheNextNameAndTheChosenQuality) {
    // The empty file is created at the top of the test folder and then moved into img, so that
    // Img_004.jpg already exists there.
    writeFile("Img_004.jpg", "");
    std::filesystem::create_directories(path("img"));
    std::filesystem::rename(path("Img_004.jpg"), path("img/Img_004.jpg"));
    doc_->SetImageState(static_cast<int>(ImageState::Captured));
    EXPECT_EQ(commands_->Save(), 1);
    ASSERT_EQ(saves.size(), 1u);
    // With Img_004 taken, the next free name is Img_005.
    EXPECT_EQ(saves[0], path("img") + "/Img_005.jpg");
    EXPECT_EQ(presets, std::vector<int>{0});  // the FileFormat's choice
    EXPECT_EQ(doc_->m_SaveFormat, 98);
    // Answer 1 to preset 0 gives quality 10, which matches the {0, 1, 98, 10} row of
    // SaveFormatTest.
    EXPECT_EQ(doc_->m_SaveQuality, 10);  // Normal

    quality.reset();  // Cancel in the quality dialog stops the save
    EXPECT_EQ(commands_->Save(), 0);
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(FileCommandsTest, ExistingFileAsksYesNoCancel) {
    writeFile("open.tif", "x");
    doc_->SetLoadPath(path("open.tif"));
    doc_->SetImageState(static_cast<int>(ImageState::Loaded));
    struct Case {
        FileCommands::Overwrite answer;
        std::size_t saves;
        int dialogs;
    };
    // Yes saves over the open file; No opens Save As, which returns no choice here, so nothing is
    // saved; Cancel does neither.
    const Case cases[] = {{FileCommands::Overwrite::Yes, 1, 0},
                          {FileCommands::Overwrite::No, 0, 1},  // Save As instead
                          {FileCommands::Overwrite::Cancel, 0, 0}};
    for (const Case& c : cases) {
        saves.clear();
        saveAsDialogs = 0;
        overwrite = c.answer;
        commands_->Save();
        EXPECT_EQ(saves.size(), c.saves);
        EXPECT_EQ(saveAsDialogs, c.dialogs);
    }
    EXPECT_TRUE(presets.empty());  // TIFF asks for no quality
}

// The OME-TIFF format setting names the next file .ome.tif and saves it as one, without a
// quality question; an opened OME-TIFF is saved as one again.
TEST_F(FileCommandsTest, OmeTiffFormatNamesAndSavesAnOmeTiff) {
    doc_->m_FileFormat = 6;
    doc_->SetImageState(static_cast<int>(ImageState::Captured));
    EXPECT_EQ(commands_->Save(), 1);
    ASSERT_EQ(saves.size(), 1u);
    // With no numbered file in img yet, the first name ends in 001.
    EXPECT_EQ(saves[0], path("img") + "/Img_001.ome.tif");
    EXPECT_EQ(doc_->m_SaveFormat, save_format::kOmeTiff);

    writeFile("open.OME.tif", "x");
    // The upper-case OME in the opened name still gives kOmeTiff.
    doc_->SetLoadPath(path("open.OME.tif"));
    doc_->SetImageState(static_cast<int>(ImageState::Loaded));
    EXPECT_EQ(commands_->Save(), 1);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(doc_->m_SaveFormat, save_format::kOmeTiff);
    EXPECT_TRUE(presets.empty());
}

TEST(SaveFormatTest, TypesAndQualities) {
    struct Case {
        int type, choice, code, quality;
    };
    // For type 0 the quality follows the choice (0 gives 2, 1 gives 10, 2 gives 35), and the
    // out-of-range choice 7 gives the same as 0; every other type has quality 0.
    const Case cases[] = {{0, 0, 98, 2}, {0, 1, 98, 10}, {0, 2, 98, 35}, {0, 7, 98, 2},
                          {1, 0, 6, 0},  {2, 1, 3, 0},   {3, 2, 163, 0}, {4, 1, 203, 0}};
    for (const Case& c : cases) {
        const SaveFormat f = saveFormatFor(c.type, c.choice);
        EXPECT_EQ(f.code, c.code) << c.type << "," << c.choice;
        EXPECT_EQ(f.quality, c.quality) << c.type << "," << c.choice;
    }
}

}  // namespace
}  // namespace lumo
