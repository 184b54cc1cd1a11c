/*
 * Runs the delete command against a real thumbnail view over five saved pictures. A fake document
 * holds the path list, and the services record reports, messages and interface toggles.
 * QuestionAnswerer answers each delete dialog as it appears by clicking the planned button. After
 * a deletion, picturesDeleted refreshes the view with the 0x100000 hint, which drops the deleted
 * entries from the list.
 */
#include "library/ui/picture_delete_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QTest>

#include "../library_fixture.h"
#include "base/atomic_file.h"
#include "imaging/image_file.h"
#include "library/library_document.h"
#include "library/pathlist_control.h"
#include "library/thumbnail_maker.h"
#include "library/ui/thumbnail_preview.h"
#include "library/ui/thumbnail_view.h"
#include "question_answerer.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using A = DeleteAnswer;

// Only the path list, thumbnail folder and load path hold state; the other overrides return fixed
// values.
struct FakeDeleteDocument : LibraryDocument {
    CKroPathlistControl& GetPathList() override { return list; }
    std::string GetThumbnailFolder() const override { return thumbnailFolder; }
    std::string GetSavePath() const override { return {}; }
    std::string GetLoadPath() const override { return loadPath; }
    void SetLoadPath(const std::string& path) override { loadPath = path; }
    bool HasPendingError() const override { return false; }
    void ClearPendingError() override {}
    void SetPreviewLoading(bool) override {}

    CKroPathlistControl list;
    std::string thumbnailFolder, loadPath;
};

class PictureDeleteCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // img04 is the newest, img00 the oldest.
        for (int i = 0; i < 5; ++i) {
            const std::string name = "img0" + std::to_string(i) + ".jpg";
            const Image image = Image::create(80, 60, PixelFormat::BGR24);
            const EncodeResult encoded = encodeImage(image, ImageFileType::Jpeg, 2, nullptr);
            ASSERT_TRUE(writeFileAtomically(dir.image(name), encoded.bytes).ok());
            fs::last_write_time(dir.image(name),
                                fs::file_time_type::clock::now() - std::chrono::minutes(100 - i));
            ASSERT_EQ(ThumbnailMaker::MakeOne(dir.image(name)), ThumbnailMaker::Outcome::Made);
        }
        doc.thumbnailFolder = dir.thumbs();
        view = std::make_unique<CKroThumbnailView>(&doc, 5);
        // Every thumbnail already exists, so background making is off and the 0x20000 hint fills
        // the list at once; show() lets QTest deliver mouse clicks.
        view->SetMakeMissingThumbnails(false);
        view->OnUpdateHint(0x20000);
        view->show();

        services.report = [this](int code, int subCode) { reports.emplace_back(code, subCode); };
        services.message = [this](const std::string& text, const std::string& caption) {
            messages.push_back(caption + ": " + text);
        };
        services.enableInterface = [this](bool on) { enabled.push_back(on); };
        services.picturesDeleted = [this] { view->OnUpdateHint(0x100000); };
        services.remover = &remover;
    }

    QStringList labels() const {
        QStringList texts;
        for (int i = 0; i < view->PageSize(); ++i) {
            texts << view->TopLabel(i);
        }
        return texts;
    }

    test::TempImageFolder dir;
    FakeDeleteDocument doc;
    std::unique_ptr<CKroThumbnailView> view;
    PlainFileRemover remover;
    PictureDeleteServices services;
    std::vector<std::pair<int, int>> reports;
    std::vector<std::string> messages;
    std::vector<bool> enabled;
};

TEST_F(PictureDeleteCommandTest, SkipYesCancelDeletesOnlyTheSecondOldestChecked) {
    // Positions run newest first from the right: check img01 to img03 with a shift-click.
    QTest::mouseClick(view->Preview(3), Qt::LeftButton);
    // Position 3 is img01 and position 1 is img03: the plain click sets the anchor, and the
    // shift-click checks the range between them, three pictures.
    QTest::mouseClick(view->Preview(1), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(doc.list.CheckedCount(), 3);

    // Questions come oldest first, so img01 is skipped, img02 is deleted and img03 is cancelled;
    // the command returns the number deleted, 1.
    test::QuestionAnswerer answerer({A::Skip, A::Yes, A::Cancel});
    EXPECT_EQ(RunDeleteCommand(doc.list, services, view.get()), 1);

    ASSERT_EQ(answerer.Paths().size(), 3);
    EXPECT_EQ(answerer.Paths()[0].toStdString(), dir.image("img01.jpg"));
    EXPECT_EQ(answerer.Paths()[2].toStdString(), dir.image("img03.jpg"));
    EXPECT_TRUE(answerer.Notes()[0].contains("for good"));
    EXPECT_FALSE(fs::exists(dir.image("img02.jpg")));
    EXPECT_FALSE(fs::exists(fs::path(dir.thumbs()) / "img02j.jpg"));
    for (const char* kept : {"img01.jpg", "img03.jpg", "s/img01j.jpg", "s/img03j.jpg"}) {
        EXPECT_TRUE(fs::exists(dir.image(kept))) << kept;
    }
    // Skipped and cancelled pictures stay checked, hence Check: 2, and the position left free at
    // the end shows nothing.
    EXPECT_EQ(labels(), (QStringList{"img04", "img03", "img01", "img00", ""}));
    EXPECT_EQ(view->StatusText(), "  1-  4 /   4  Check:  2");
    // The interface is disabled for the run and enabled again afterwards.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(messages.empty());

    // The anchor from before the deletion points at another picture now: a shift-click
    // checks one picture, not a range.
    QTest::mouseClick(view->Preview(0), Qt::LeftButton, Qt::ShiftModifier);
    // The two still checked plus this one picture give 3.
    EXPECT_EQ(doc.list.CheckedCount(), 3);
}

TEST_F(PictureDeleteCommandTest, NothingCheckedOnlyCautions) {
    test::QuestionAnswerer answerer({A::YesToAll});
    EXPECT_EQ(RunDeleteCommand(doc.list, services, view.get()), 0);
    // With nothing checked, the command shows one caution, caption first, and asks no question.
    EXPECT_EQ(messages,
              std::vector<std::string>{"Lumo-1 Caution: No image selected\nquit this operation"});
    EXPECT_TRUE(answerer.Paths().isEmpty());
    EXPECT_TRUE(enabled.empty());
    // All five entries are still listed.
    EXPECT_EQ(doc.list.GetCount(), 5);
}

}  // namespace
}  // namespace lumo
