/*
 * Tests CKroPathlistControl, which lists the thumbnails of a thumbnail folder whose pictures still
 * exist, newest first, and shows one page of them starting at GetFirst. The helpers fill a
 * TempImageFolder with dated pictures and thumbnails. They set the folder, extension and page size
 * before ListAll reads the folder. The tests cover which files are listed, paging, checks and
 * marks, removal of marked entries, and refreshing through ListNew and AddSaved. Throughout, an
 * empty list answers -1 and has GetFirst at -1.
 */
#include "library/pathlist_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/thumbnail_texts.h"
#include "library_fixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// n pictures pic0000.jpg ... with thumbnails; pic0000 is the oldest.
void addPictures(const test::TempImageFolder& dir, int n) {
    // Picture i is 100000 - i seconds old, so a higher number is newer and pic(n-1) is listed
    // first.
    for (int i = 0; i < n; ++i) {
        char name[32];
        // Four zero-padded digits give fixed-width names for up to 10000 pictures.
        std::snprintf(name, sizeof name, "pic%04d", i);
        dir.addPicture(std::string(name) + ".jpg", std::string(name) + "j.jpg", 100000 - i);
    }
}

// The default page of five matches the control's own default, which GetPageSize reports later for
// an untouched control.
CKroPathlistControl listed(const test::TempImageFolder& dir, int page = 5) {
    CKroPathlistControl list;
    // The trailing separator is passed on purpose; the first listing test checks that GetFolder
    // drops it.
    list.SetFolder(dir.thumbs() + "/");
    list.SetExtension("jpg");
    list.SetPageSize(page);
    list.ListAll();
    return list;
}

std::vector<std::string> names(const CKroPathlistControl& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        out.push_back(list.GetName(i));
    }
    return out;
}

// Only thumbnails whose picture exists are listed, with the extension matched in any letter case.
// The orphan thumbnail, the text file and the directory named like a thumbnail are skipped.
// GetPath past the end returns an empty string. FindImage ignores letter case and matches through
// the thumbnail name, so mid.tiff finds the entry of mid.TIF.
TEST(PathlistTest, ListsThumbnailsWithPicturesNewestFirst) {
    test::TempImageFolder dir;
    dir.addPicture("old.jpg", "oldj.jpg", 300);
    dir.addPicture("mid.TIF", "midt.JPG", 200);  // extension of the thumbnail in capitals
    dir.addPicture("new.jp2", "newp.jpg", 100);
    dir.touch(dir.thumbs() + "/orphanj.jpg", 50);  // its picture was deleted
    dir.touch(dir.thumbs() + "/notes.txt", 10);
    fs::create_directory(dir.thumbs() + "/dirj.jpg");

    CKroPathlistControl list = listed(dir);
    EXPECT_EQ(list.GetFolder(), dir.thumbs());  // trailing separator dropped
    EXPECT_EQ(names(list), (std::vector<std::string>{"newp.jpg", "midt.JPG", "oldj.jpg"}));
    EXPECT_EQ(list.GetFirst(), 0);
    EXPECT_EQ(list.GetPath(1), dir.thumbs() + "/midt.JPG");
    EXPECT_EQ(list.GetImagePath(1), dir.image("mid.TIF"));
    EXPECT_EQ(list.GetPath(3), "");  // an empty preview
    EXPECT_EQ(list.FindImage(dir.image("MID.tif")), 1);
    EXPECT_EQ(list.FindImage(dir.image("mid.tiff")), 1);  // same thumbnail name
    EXPECT_EQ(list.FindImage(dir.image("orphan.jpg")), -1);
}

// No extension or page size is set here, yet the defaults list the jpg thumbnails with a page of
// five. ListAll returns the count, or -1 for an empty folder.
TEST(PathlistTest, FoldersOfManySizes) {
    for (const int n : {0, 1, 6, 1000}) {
        test::TempImageFolder dir;
        addPictures(dir, n);
        CKroPathlistControl list;
        list.SetFolder(dir.thumbs());
        const int answer = list.ListAll();
        EXPECT_EQ(answer, n == 0 ? -1 : n);
        EXPECT_EQ(list.GetCount(), n);
        EXPECT_EQ(list.GetFirst(), n == 0 ? -1 : 0);
        if (n > 0) {
            char newest[32];
            std::snprintf(newest, sizeof newest, "pic%04dj.jpg", n - 1);
            EXPECT_EQ(list.GetName(0), newest);
            EXPECT_EQ(list.GetName(n - 1), "pic0000j.jpg");
        }
        list.JumpToEnd();
        // After JumpToEnd the last page is full where possible: with 6 entries the first is 1, and
        // with 1 entry it is 0.
        EXPECT_EQ(list.GetFirst(), n == 0 ? -1 : std::max(0, n - 5)) << n;
    }
}

// Thumbnails alone, without their pictures, list nothing. A folder that does not exist also lists
// as empty.
TEST(PathlistTest, ThumbnailsWithoutPicturesListAsEmpty) {
    test::TempImageFolder dir;
    dir.touch(dir.thumbs() + "/aj.jpg", 10);
    dir.touch(dir.thumbs() + "/bt.jpg", 10);
    CKroPathlistControl list = listed(dir);
    EXPECT_EQ(list.ListAll(), -1);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirst(), -1);
    // For an empty list, the status text still shows zero counts with GetFirst at -1.
    EXPECT_EQ(thumbnailStatusText(list.GetCount(), list.GetFirst(), list.GetPageSize(),
                                  list.CheckedCount()),
              "  0     /   0  Check:  0");
    // A folder that does not exist lists as empty too.
    list.SetFolder(dir.folder() + "/none/s");
    EXPECT_EQ(list.ListAll(), -1);
}

// Each row gives a count, a page size, and the expected first entry after each step. With 12
// entries and a page of 5, Next moves 0 to 5, then to 7 instead of 10, because the first entry is
// clamped to 12 - 5. Prev then gives 2, then 0. JumpTo(11) is clamped to 7, while JumpTo(12) and
// JumpTo(-1) leave 7 unchanged. With 15 entries and a page of 7, Next gives 7, then 8.
TEST(PathlistTest, PagingArithmetic) {
    enum Op { Next, Prev, NextOne, PrevOne, Top, End, Jump };
    const struct {
        int count, page;
        std::vector<std::pair<Op, int>> steps;  // operation (argument for Jump), expected first
        std::vector<int> firsts;
    } cases[] = {
        {12, 5, {{Next, 0}, {Next, 0}, {Prev, 0}, {Prev, 0}}, {5, 7, 2, 0}},
        {12, 5, {{End, 0}, {NextOne, 0}, {PrevOne, 0}, {NextOne, 0}, {Top, 0}}, {7, 7, 6, 7, 0}},
        {12, 5, {{NextOne, 0}, {NextOne, 0}, {Jump, 11}, {Jump, 12}, {Jump, -1}}, {1, 2, 7, 7, 7}},
        {3, 5, {{Next, 0}, {NextOne, 0}, {End, 0}, {Prev, 0}}, {0, 0, 0, 0}},
        {5, 5, {{Next, 0}, {NextOne, 0}, {End, 0}}, {0, 0, 0}},
        {15, 7, {{Next, 0}, {Next, 0}, {PrevOne, 0}, {Prev, 0}}, {7, 8, 7, 0}},
        {20, 5, {{Next, 0}, {Next, 0}, {Next, 0}, {Next, 0}}, {5, 10, 15, 15}},
    };
    for (const auto& c : cases) {
        test::TempImageFolder dir;
        addPictures(dir, c.count);
        CKroPathlistControl list = listed(dir, c.page);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            switch (c.steps[i].first) {
                case Next:
                    list.NextPage();
                    break;
                case Prev:
                    list.PreviousPage();
                    break;
                case NextOne:
                    list.NextOne();
                    break;
                case PrevOne:
                    list.PreviousOne();
                    break;
                case Top:
                    list.JumpToTop();
                    break;
                case End:
                    list.JumpToEnd();
                    break;
                case Jump:
                    list.JumpTo(c.steps[i].second);
                    break;
            }
            EXPECT_EQ(list.GetFirst(), c.firsts[i]) << "count " << c.count << " step " << i;
            // The page is always whole when enough entries follow, and never past the end.
            int visible = 0;
            for (int k = 0; k < list.GetCount(); ++k) {
                visible += list.IsVisible(k) ? 1 : 0;
            }
            EXPECT_EQ(visible, std::min(c.count, c.page));
        }
    }
    // A page size of 6 is refused with -1, and the default of 5 stays.
    CKroPathlistControl list;
    EXPECT_EQ(list.SetPageSize(6), -1);
    EXPECT_EQ(list.GetPageSize(), 5);
    EXPECT_EQ(list.NextPage(), -1);  // empty list: nothing moves
    EXPECT_EQ(list.JumpTo(0), -1);
}

// With 10 entries and the list at 5, a page of 7 would show only entries 5 to 9, so the first
// entry is pulled back to 10 - 7 = 3.
TEST(PathlistTest, LargerPageDoesNotLeaveAShortPage) {
    test::TempImageFolder dir;
    addPictures(dir, 10);
    CKroPathlistControl list = listed(dir);
    list.JumpTo(5);
    list.SetPageSize(7);
    EXPECT_EQ(list.GetFirst(), 3);
}

// The last argument chooses the index kind: 0 means a position on the current page, 1 means a list
// index. With the first entry at 3, page position 0 is entry 3, and IsChecked(4, 0) reads entry 3
// + 4 = 7. Page position 5 with a page of 5, list index 8 of 8, and -1 are refused with -1 and
// read as unchecked. Checking one entry twice counts once. SetChecked(0, ...) clears a check.
TEST(PathlistTest, ChecksByPageAndListIndex) {
    test::TempImageFolder dir;
    addPictures(dir, 8);
    CKroPathlistControl list = listed(dir);
    list.NextPage();  // first 3
    ASSERT_EQ(list.GetFirst(), 3);
    EXPECT_EQ(list.SetChecked(1, 0, 0), 1);  // page position 0 = entry 3
    EXPECT_EQ(list.IsChecked(3, 1), 1);
    EXPECT_EQ(list.SetChecked(1, 7, 1), 1);
    EXPECT_EQ(list.IsChecked(4, 0), 1);
    EXPECT_EQ(list.SetChecked(1, 7, 1), 1);  // twice counts once
    EXPECT_EQ(list.CheckedCount(), 2);
    const struct { int index, absolute; } outside[] = {{5, 0}, {-1, 0}, {8, 1}, {-1, 1}};
    for (const auto& o : outside) {
        EXPECT_EQ(list.SetChecked(1, o.index, o.absolute), -1);
        EXPECT_EQ(list.IsChecked(o.index, o.absolute), 0);
    }
    EXPECT_EQ(list.SetChecked(0, 3, 1), 1);
    EXPECT_EQ(list.CheckedCount(), 1);
    list.SetAllChecked(1);
    EXPECT_EQ(list.CheckedCount(), 8);
    list.SetAllChecked(0);
    EXPECT_EQ(list.CheckedCount(), 0);
}

// Entries 0 to 3 are pic0011 to pic0008, so after removal pic0007 comes first. The check on
// pic0000 moves from index 11 to 7, and the check on entry 0 leaves with its entry. RemoveMarked
// returns the new count.
TEST(PathlistTest, RemoveMarkedKeepsChecksOfTheRest) {
    test::TempImageFolder dir;
    addPictures(dir, 12);
    CKroPathlistControl list = listed(dir);
    list.SetChecked(1, 0, 1);
    list.SetChecked(1, 11, 1);
    for (const int i : {0, 1, 2, 3}) {
        list.SetMarked(1, i);
    }
    EXPECT_EQ(list.RemoveMarked(), 8);
    EXPECT_EQ(list.CheckedCount(), 1);
    EXPECT_EQ(list.GetName(0), "pic0007j.jpg");
    EXPECT_EQ(list.IsChecked(7, 1), 1);
    EXPECT_EQ(list.GetFirst(), 3);  // 0 + 5 would leave a short page: 8 - 5
    EXPECT_EQ(list.FindImage(dir.image("pic0000.jpg")), 7);
    EXPECT_EQ(list.FindImage(dir.image("pic0011.jpg")), -1);
    // Once the marks are cleared, nothing more is removed. Marking every entry empties the list
    // and sets the first entry to -1.
    list.ClearMarks();
    EXPECT_EQ(list.RemoveMarked(), 8);
    for (int i = 0; i < 8; ++i) {
        list.SetMarked(1, i);
    }
    EXPECT_EQ(list.RemoveMarked(), 0);
    EXPECT_EQ(list.GetFirst(), -1);
}

// ListNew adds the new thumbnail at the top and drops the one whose thumbnail file vanished. It
// keeps pic0004, whose thumbnail remains even though its picture is gone. The count stays at 6 + 1
// - 1 = 6, and the view returns to the top. pic0000 stays at index 5, since one entry was added
// above it and one removed, and its check follows it.
TEST(PathlistTest, ListNewAddsNewAndDropsVanishedFiles) {
    test::TempImageFolder dir;
    addPictures(dir, 6);
    CKroPathlistControl list = listed(dir);
    list.SetChecked(1, 5, 1);  // pic0000
    list.JumpToEnd();
    dir.addPicture("fresh.jpg", "freshj.jpg", 1);
    fs::remove(dir.thumbs() + "/pic0003j.jpg");
    fs::remove(dir.image("pic0004.jpg"));  // thumbnail stays: the entry stays
    EXPECT_EQ(list.ListNew(), 6);
    EXPECT_EQ(list.GetName(0), "freshj.jpg");
    EXPECT_EQ(list.FindImage(dir.image("pic0003.jpg")), -1);
    EXPECT_GE(list.FindImage(dir.image("pic0004.jpg")), 0);
    EXPECT_EQ(list.GetFirst(), 0);
    EXPECT_EQ(list.IsChecked(5, 1), 1);  // checks survive
    EXPECT_EQ(list.CheckedCount(), 1);

    // Once every thumbnail is gone, ListNew reports an empty list.
    for (const auto& e : fs::directory_iterator(dir.thumbs())) {
        fs::remove(e.path());
    }
    EXPECT_EQ(list.ListNew(), -1);
    EXPECT_EQ(list.GetFirst(), -1);
}

// AddSaved looks only for the thumbnail of the given picture, so other.jpg stays unlisted. It
// returns the new count, shows the top page and changes the generation. Calling it again for the
// same picture changes nothing.
TEST(PathlistTest, AddSavedListsOnlyTheSavedPicture) {
    test::TempImageFolder dir;
    addPictures(dir, 12);
    CKroPathlistControl list = listed(dir);
    list.JumpToEnd();
    const auto generation = list.GetGeneration();

    dir.addPicture("other.jpg", "otherj.jpg", 5);  // appeared meanwhile: not looked for
    dir.addPicture("shot.jpg", "shotj.jpg", 0);
    EXPECT_EQ(list.AddSaved(dir.image("shot.jpg")), 13);
    EXPECT_EQ(list.GetName(0), "shotj.jpg");
    EXPECT_EQ(list.GetFirst(), 0);  // the new picture shows at once
    EXPECT_NE(list.GetGeneration(), generation);
    EXPECT_EQ(list.FindImage(dir.image("other.jpg")), -1);
    EXPECT_EQ(list.AddSaved(dir.image("shot.jpg")), 13);  // already listed

    // A picture whose times were copied from an older one lands at its place by time.
    dir.addPicture("copy.bmp", "copyb.jpg", 99995);
    // The copy's age equals pic0005's 99995 seconds but is measured from a later now(), so it is
    // slightly newer. With shot at 0 and pic0011 to pic0006 at 1 to 6, it takes index 7, just
    // ahead of pic0005.
    EXPECT_EQ(list.AddSaved(dir.image("copy.bmp")), 14);
    EXPECT_EQ(list.FindImage(dir.image("copy.bmp")), 7);
    EXPECT_EQ(list.FindImage(dir.image("shot.jpg")), 0);

    // Saved elsewhere, or no thumbnail was written: nothing changes.
    test::TempImageFolder elsewhere;
    elsewhere.addPicture("x.jpg", "xj.jpg", 0);
    // A picture outside this folder, and a picture with no thumbnail, both leave the count at 14.
    EXPECT_EQ(list.AddSaved(elsewhere.image("x.jpg")), 14);
    dir.touch(dir.image("nothumb.jpg"), 0);
    EXPECT_EQ(list.AddSaved(dir.image("nothumb.jpg")), 14);

    // An empty list reads the folder.
    CKroPathlistControl empty;
    empty.SetFolder(dir.thumbs());
    // The empty control reads the whole folder: 12 pictures plus other, shot and copy make 15.
    EXPECT_EQ(empty.AddSaved(dir.image("shot.jpg")), 15);
}

}  // namespace
}  // namespace lumo
