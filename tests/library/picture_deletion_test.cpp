/*
 * Tests CKroFileDelete, which deletes the checked pictures of a CKroPathlistControl together with
 * their thumbnails. It asks the host about each picture and marks the entries of deleted pictures
 * in the list. The fixture lists five dated pictures and builds deleters whose host callbacks
 * record every question, report and message. RecordingRemover records each removal in order and
 * can refuse chosen paths. The cases cover the answers, the trash flag passed with each question,
 * failed, vanished and non-regular files, the thumbnail naming rule and overlong paths.
 */
#include "library/picture_deletion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <vector>

#include "library/pathlist_control.h"
#include "library_fixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Plain deletion that keeps the order of removals and can be told to fail for some paths.
struct RecordingRemover : FileRemover {
    // The configured flag reaches the host's question as its second argument, which the trash test
    // checks.
    bool UsesTrash(const std::string&) const override { return trash; }
    // A refused path returns before it is recorded, so removed lists only the paths handed to the
    // plain remover.
    bool Remove(const std::string& path) override {
        if (failing.contains(path)) {
            return false;
        }
        removed.push_back(path);
        return PlainFileRemover().Remove(path);
    }
    bool trash = false;
    std::set<std::string> failing;
    std::vector<std::string> removed;
};

// Five pictures a (oldest) to e (newest), each with its thumbnail, listed newest first.
class PictureDeletionTest : public ::testing::Test {
protected:
    // Picture ages run 100, 90, 80, 70 and 60 seconds, so a is the oldest and the list runs e to
    // a. The answers test calls this again so that pictures deleted by a case come back and are
    // listed anew.
    void SetUp() override {
        const char* names[] = {"a", "b", "c", "d", "e"};
        for (int i = 0; i < 5; ++i) {
            dir.addPicture(std::string(names[i]) + ".jpg", std::string(names[i]) + "j.jpg",
                           100 - 10 * i);
        }
        relist();
    }
    void relist() {
        list.SetFolder(dir.thumbs());
        list.SetExtension("jpg");
        list.ListAll();
    }
    // Checks the entries of the named pictures.
    void check(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ASSERT_EQ(list.SetChecked(1, list.FindImage(dir.image(std::string(name) + ".jpg")), 1),
                      1);
        }
    }
    // Successive questions take the answers in order, and any question after the last answer gets
    // Cancel. The answers are captured by value because the lambda runs during RunDeletion, after
    // this function has returned.
    CKroFileDelete deleter(std::vector<DeleteAnswer> answers = {}) {
        DeletionHost host;
        host.ask = [this, answers](const std::string& path, bool toTrash) {
            // Only the stem is kept, so expectations read as plain letters such as "b".
            asked.push_back(fs::path(path).stem().string());
            askedTrash.push_back(toTrash);
            const std::size_t i = asked.size() - 1;
            return i < answers.size() ? answers[i] : DeleteAnswer::Cancel;
        };
        host.report = [this](int code, int subCode) { reports.emplace_back(code, subCode); };
        host.message = [this](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        return CKroFileDelete(list, remover, host);
    }
    bool pictureThere(const std::string& name) const { return fs::exists(dir.image(name)); }
    bool thumbnailThere(const std::string& name) const {
        return fs::exists(fs::path(dir.thumbs()) / name);
    }
    // Names of the marked entries, in list order.
    std::vector<std::string> marked() const {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.IsMarked(i) != 0) {
                names.push_back(list.GetName(i));
            }
        }
        return names;
    }

    test::TempImageFolder dir;
    CKroPathlistControl list;
    RecordingRemover remover;
    std::vector<std::string> asked;
    std::vector<bool> askedTrash;
    std::vector<std::pair<int, int>> reports;
    std::vector<std::string> messages;
};

// Questions come oldest first: b, c, d. Skip keeps the picture, Yes deletes it, YesToAll deletes
// it and the rest without asking, and Cancel ends the run. NotShown deletes nothing, reports (710,
// 1) and lets the run go on. Deleted pictures stay in the list as marked entries, and RunDeletion
// returns how many were deleted.
TEST_F(PictureDeletionTest, AnswersDecideWhichCheckedPicturesGoOldestFirst) {
    using A = DeleteAnswer;
    const struct {
        std::vector<A> answers;
        std::vector<std::string> asked;
        std::vector<std::string> gone;  // pictures deleted, in order of deletion
        std::vector<std::pair<int, int>> reports;
    } cases[] = {
        {{A::Skip, A::Yes, A::Cancel}, {"b", "c", "d"}, {"c"}, {}},
        {{A::YesToAll}, {"b"}, {"b", "c", "d"}, {}},
        {{A::Yes, A::Skip, A::Yes}, {"b", "c", "d"}, {"b", "d"}, {}},
        {{A::Skip, A::YesToAll}, {"b", "c"}, {"c", "d"}, {}},
        {{A::Cancel}, {"b"}, {}, {}},
        {{A::NotShown, A::Yes, A::Yes}, {"b", "c", "d"}, {"c", "d"}, {{710, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.asked));
        SetUp();  // the pictures deleted by the case before come back
        asked.clear();
        reports.clear();
        remover.removed.clear();
        check({"b", "c", "d"});
        const int deleted = deleter(c.answers).RunDeletion();

        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(reports, c.reports);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(deleted, static_cast<int>(c.gone.size()));
        std::vector<std::string> removed;  // picture, then its thumbnail, for each
        std::vector<std::string> marks;
        for (const std::string& name : c.gone) {
            removed.push_back(dir.image(name + ".jpg"));
            removed.push_back((fs::path(dir.thumbs()) / (name + "j.jpg")).string());
        }
        // For each deleted picture, the picture is removed before its thumbnail.
        EXPECT_EQ(remover.removed, removed);
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            const bool gone = std::find(c.gone.begin(), c.gone.end(), name) != c.gone.end();
            EXPECT_EQ(pictureThere(std::string(name) + ".jpg"), !gone) << name;
            EXPECT_EQ(thumbnailThere(std::string(name) + "j.jpg"), !gone) << name;
            if (gone) {
                marks.push_back(std::string(name) + "j.jpg");
            }
        }
        // Names and ages run in the same order here, so reverse alphabetical order is the list's
        // newest-first order.
        std::sort(marks.rbegin(), marks.rend());  // the list runs newest first
        EXPECT_EQ(marked(), marks);
    }
}

// Each deleter is asked about a once, since both answers are Skip and a stays checked. The trash
// flag it passes follows UsesTrash at the time of the run.
TEST_F(PictureDeletionTest, QuestionSaysWhetherTheTrashTakesThePicture) {
    check({"a"});
    remover.trash = true;
    deleter({DeleteAnswer::Skip}).RunDeletion();
    remover.trash = false;
    deleter({DeleteAnswer::Skip}).RunDeletion();
    EXPECT_EQ(askedTrash, (std::vector<bool>{true, false}));
}

// The refused pictures b and c keep their thumbnails, so no thumbnail is touched after its picture
// fails, and their entries stay unmarked. Only d is deleted.
TEST_F(PictureDeletionTest, FailedRemovalIsReportedOnceAndKeepsItsEntry) {
    check({"b", "c", "d"});
    remover.failing = {dir.image("b.jpg"), dir.image("c.jpg")};
    EXPECT_EQ(deleter({DeleteAnswer::YesToAll}).RunDeletion(), 1);

    // One report for the run: each resisting file reporting its own would soon trip the error
    // control's rule that ends the program on repeats.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{700, 1}}));
    for (const char* name : {"b", "c"}) {
        EXPECT_TRUE(pictureThere(std::string(name) + ".jpg"));
        EXPECT_TRUE(thumbnailThere(std::string(name) + "j.jpg"));
    }
    EXPECT_FALSE(pictureThere("d.jpg"));
    EXPECT_EQ(marked(), std::vector<std::string>{"dj.jpg"});
}

// b's picture is gone before the run, so b is not asked about. c, with only its thumbnail gone, is
// asked about, and its picture is deleted without a report. d's picture vanishes while d's
// question is open, so the Yes finds nothing: there is no report, no count and no mark.
TEST_F(PictureDeletionTest, VanishedFilesArePassedOverSilently) {
    check({"b", "c", "d"});
    fs::remove(dir.image("b.jpg"));                 // before the run: not even asked
    fs::remove(fs::path(dir.thumbs()) / "cj.jpg");  // its picture still goes
    // d's picture vanishes while its question is open.
    DeletionHost host;
    int question = 0;
    host.ask = [&](const std::string& path, bool) {
        asked.push_back(fs::path(path).stem().string());
        if (++question == 2) {
            fs::remove(dir.image("d.jpg"));
        }
        return DeleteAnswer::Yes;
    };
    host.report = [this](int code, int subCode) { reports.emplace_back(code, subCode); };
    host.message = [this](const std::string& text, const std::string&) {
        messages.push_back(text);
    };
    EXPECT_EQ(CKroFileDelete(list, remover, host).RunDeletion(), 1);

    EXPECT_EQ(asked, (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(pictureThere("c.jpg"));
    // Only the entry whose picture this run deleted leaves the list.
    EXPECT_EQ(marked(), std::vector<std::string>{"cj.jpg"});
}

// A directory, a FIFO, a link to a file and a dangling link are each refused with one report and
// left in place. symlink_status checks the link itself, not its target. A missing file returns 0
// without a report, and a plain file returns 1. The link target and the inner folder survive, so
// links are not followed and folders are not emptied.
TEST_F(PictureDeletionTest, OnlyRegularFilesAreRemoved) {
    const fs::path root(dir.folder());
    const fs::path target = root / "keep.dat";
    dir.touch(target, 0, "data");
    fs::create_directory(root / "folder.jpg");
    fs::create_directory(root / "folder.jpg" / "inner");
    ASSERT_EQ(::mkfifo((root / "pipe.jpg").c_str(), 0600), 0);
    fs::create_symlink(target, root / "link.jpg");
    fs::create_symlink(root / "nowhere", root / "dangling.jpg");
    dir.touch(root / "plain.jpg", 0, "x");

    const struct {
        const char* name;
        int answer;
        bool reported;
        bool stays;
    } cases[] = {
        {"folder.jpg", 0, true, true},    {"pipe.jpg", 0, true, true},
        {"link.jpg", 0, true, true},      {"dangling.jpg", 0, true, true},
        {"missing.jpg", 0, false, false}, {"plain.jpg", 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        CKroFileDelete deletion = deleter();  // a report is made once per deletion
        const fs::path path = root / c.name;
        // SetDeletePath accepts even a missing path; the file's type is judged only in DeleteFile.
        ASSERT_EQ(deletion.SetDeletePath(path.string()), 1);
        EXPECT_EQ(deletion.DeleteFile(), c.answer);
        EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(fs::symlink_status(path).type() != fs::file_type::not_found, c.stays);
    }
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_TRUE(fs::is_directory(root / "folder.jpg" / "inner"));
    EXPECT_TRUE(messages.empty());
}

// An empty path is refused with 0, and the host's message callback receives the text below.
TEST_F(PictureDeletionTest, EmptyDeletePathIsRefusedWithItsMessage) {
    CKroFileDelete deletion = deleter();
    EXPECT_EQ(deletion.SetDeletePath(""), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"DeletePath is not specified"});
}

// The thumbnail is found in any letter case: X.JP2 maps to Xp.jpg and y.Jp2 to YP.JPG.
// DeletePicture removes both files and returns 1, and one deleter serves every picture.
TEST_F(PictureDeletionTest, ThumbnailFollowsTheSharedRuleInAnyLetterCase) {
    const struct {
        const char* picture;
        const char* thumbnail;
    } cases[] = {
        {"x.jp2", "xp.jpg"}, {"X.JP2", "Xp.jpg"},  {"y.Jp2", "YP.JPG"}, {"t.tiff", "tt.jpg"},
        {"u.TIF", "ut.jpg"}, {"v.JPEG", "vj.jpg"}, {"w.bmp", "wb.jpg"},
    };
    CKroFileDelete deletion = deleter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        dir.addPicture(c.picture, c.thumbnail, 10);
        EXPECT_EQ(existingThumbnailOf(dir.image(c.picture)),
                  (fs::path(dir.thumbs()) / c.thumbnail).string());
        EXPECT_EQ(deletion.DeletePicture(dir.image(c.picture)), 1);
        EXPECT_FALSE(pictureThere(c.picture));
        EXPECT_FALSE(thumbnailThere(c.thumbnail));
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(messages.empty());
}

// The 240-character name pushes the path past 254 characters, and its age of 95 puts it between a
// and b in the run. a is asked about and deleted. Reaching the long path ends the run with report
// (700, 2) before any question, so b is never asked about and stays.
TEST_F(PictureDeletionTest, OverlongPathEndsTheRun) {
    const std::string longName(240, 'L');
    dir.addPicture(longName + ".jpg", longName + "j.jpg", 95);  // between a (100) and b (90)
    relist();
    ASSERT_GT(dir.image(longName + ".jpg").size(), 254u);
    check({"a", "b"});
    ASSERT_EQ(list.SetChecked(1, list.FindImage(dir.image(longName + ".jpg")), 1), 1);

    EXPECT_EQ(deleter({DeleteAnswer::Yes, DeleteAnswer::Yes}).RunDeletion(), 1);
    EXPECT_EQ(asked, std::vector<std::string>{"a"});
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{700, 2}}));
    EXPECT_TRUE(pictureThere("b.jpg"));
}

}  // namespace
}  // namespace lumo
