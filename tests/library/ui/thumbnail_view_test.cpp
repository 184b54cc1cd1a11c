/*
 * Drives the thumbnail strip widget over a fake document whose path list is filled from a
 * temporary folder of seven saved pictures, each with its thumbnail. Tests act through mouse
 * events, menu actions, the wheel and the view's handlers, then read back list state, preview
 * widgets and the status text. The hints used are 0x20000 to fill the list from the thumbnail
 * folder, 0x40000 to add the document's save path, and 0x100000 to drop marked entries. Position 0
 * is the newest entry on the page and sits rightmost.
 */
#include "library/ui/thumbnail_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "../library_fixture.h"
#include "base/atomic_file.h"
#include "imaging/image_file.h"
#include "library/library_document.h"
#include "library/pathlist_control.h"
#include "library/thumbnail_maker.h"
#include "library/ui/thumbnail_preview.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Records what the view does to the document: HasPendingError reports pendingError,
// ClearPendingError resets it, and previewLoading holds the last value the view set.
class FakeDocument : public LibraryDocument {
public:
    CKroPathlistControl& GetPathList() override { return list; }
    std::string GetThumbnailFolder() const override { return thumbnailFolder; }
    std::string GetSavePath() const override { return savePath; }
    std::string GetLoadPath() const override { return loadPath; }
    void SetLoadPath(const std::string& path) override { loadPath = path; }
    bool HasPendingError() const override { return pendingError; }
    void ClearPendingError() override { pendingError = false; }
    void SetPreviewLoading(bool loading) override { previewLoading = loading; }

    CKroPathlistControl list;
    std::string thumbnailFolder, savePath, loadPath;
    bool pendingError = false;
    bool previewLoading = false;
};

// A saved picture with its thumbnail, `minutes` old; the picture's colour varies with `seed`.
void savePicture(const test::TempImageFolder& dir, const std::string& name, int minutes) {
    // Every byte is set to `minutes`, so pictures of different ages differ in colour, and the
    // modification time uses the same age so the list orders pictures by it.
    Image image = Image::create(160, 120, PixelFormat::BGR24);
    std::fill(image.bits(), image.bits() + image.byteSize(), static_cast<std::uint8_t>(minutes));
    const EncodeResult encoded = encodeImage(image, imageFileTypeFromPath(name), 2, nullptr);
    ASSERT_TRUE(encoded.ok());
    ASSERT_TRUE(writeFileAtomically(dir.image(name), encoded.bytes).ok());
    fs::last_write_time(dir.image(name),
                        fs::file_time_type::clock::now() - std::chrono::minutes(minutes));
    ASSERT_EQ(ThumbnailMaker::MakeOne(dir.image(name)), ThumbnailMaker::Outcome::Made);
}

class ThumbnailViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // img06 is the newest, img00 the oldest.
        for (int i = 0; i < 7; ++i) {
            // Ages run from 100 down to 94 minutes, so with a page of 5 the newest page shows
            // img06 to img02.
            savePicture(dir, "img0" + std::to_string(i) + ".jpg", 100 - i);
        }
        doc.thumbnailFolder = dir.thumbs();
        // A marker load path, so tests can see that loading previews puts it back.
        doc.loadPath = "/before";
    }

    std::unique_ptr<CKroThumbnailView> makeView(int page = 5) {
        auto view = std::make_unique<CKroThumbnailView>(&doc, page);
        // Every thumbnail already exists, so background making is off and the 0x20000 hint fills
        // the list synchronously.
        view->SetMakeMissingThumbnails(false);
        view->OnUpdateHint(0x20000);
        return view;
    }

    test::TempImageFolder dir;
    FakeDocument doc;
};

TEST_F(ThumbnailViewTest, SavedPicturesShowNewestOnTheRight) {
    auto view = makeView();
    ASSERT_TRUE(view->IsReady());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(view->Preview(i)->hasPicture()) << i;
        EXPECT_EQ(view->TopLabel(i), QString("img0%1").arg(6 - i));
        EXPECT_EQ(view->BottomLabel(i), "160x120");
        // Unchecked previews take the palette's button colour as their border.
        EXPECT_EQ(view->Preview(i)->borderColor(), view->palette().color(QPalette::Button));
    }
    EXPECT_GT(view->Preview(0)->x(), view->Preview(1)->x());
    // With seven entries, first at 0 and a page of 5, the range is 7 - 5 + 1 = 3 to 7.
    EXPECT_EQ(view->StatusText(), "  3-  7 /   7  Check:  0");
    EXPECT_TRUE(view->PagingButton(CKroThumbnailView::kNextPage)->isEnabled());
    // NextPage goes to older pictures; PreviousPage is off because the newest page is shown.
    EXPECT_FALSE(view->PagingButton(CKroThumbnailView::kPreviousPage)->isEnabled());
    // The document is as it was before the refresh.
    EXPECT_EQ(doc.loadPath, "/before");
    EXPECT_FALSE(doc.previewLoading);

    // Older page: 7 entries, page 5, so the page ends at the oldest.
    QTest::mouseClick(view->PagingButton(CKroThumbnailView::kNextPage), Qt::LeftButton);
    // first stops at count - page = 2 rather than 0 + 5, so the page ends at the oldest picture
    // and NextOne can go no further.
    EXPECT_EQ(doc.list.GetFirst(), 2);
    EXPECT_EQ(view->TopLabel(4), "img00");
    EXPECT_EQ(view->StatusText(), "  1-  5 /   7  Check:  0");
    EXPECT_FALSE(view->PagingButton(CKroThumbnailView::kNextOne)->isEnabled());
    EXPECT_TRUE(view->PagingButton(CKroThumbnailView::kPreviousOne)->isEnabled());
}

TEST_F(ThumbnailViewTest, DoubleClickOpensThatPictureAndLeavesItsCheckAlone) {
    auto view = makeView();
    view->show();
    QSignalSpy open(view.get(), &CKroThumbnailView::openRequested);
    // Position 2 is img04 on the newest page.
    QTest::mouseDClick(view->Preview(2), Qt::LeftButton);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString().toStdString(), dir.image("img04.jpg"));
    EXPECT_EQ(doc.loadPath, dir.image("img04.jpg"));
    EXPECT_EQ(doc.list.CheckedCount(), 0);
    EXPECT_FALSE(view->Preview(2)->isChecked());

    // A checked picture stays checked through a double click, whichever presses arrive.
    QTest::mouseClick(view->Preview(1), Qt::LeftButton);
    QTest::mouseDClick(view->Preview(1), Qt::LeftButton);
    // The click checked index 1, and the double click must leave it checked.
    EXPECT_EQ(doc.list.IsChecked(1, 1), 1);
    view->OnPreviewPressed(3, Qt::LeftButton, Qt::NoModifier);  // press, then double click
    view->OnPreviewDoubleClicked(3);
    // The press checked index 3, but after the double click it is unchecked again, as it was
    // before the press.
    EXPECT_EQ(doc.list.IsChecked(3, 1), 0);
    // Both presses delivered before the double click, as a window system does.
    view->OnPreviewPressed(4, Qt::LeftButton, Qt::NoModifier, 1000);
    view->OnPreviewPressed(4, Qt::LeftButton, Qt::NoModifier, 1150);
    // Even with both presses delivered before the double click, index 4 ends unchecked.
    view->OnPreviewDoubleClicked(4, 1150);
    EXPECT_EQ(doc.list.IsChecked(4, 1), 0);
    // One openRequested per double click, four in all.
    EXPECT_EQ(open.count(), 4);
}

TEST_F(ThumbnailViewTest, ClickAndShiftClickCheckARange) {
    auto view = makeView();
    view->show();
    QSignalSpy status(view.get(), &CKroThumbnailView::statusTextChanged);
    QTest::mouseClick(view->Preview(4), Qt::LeftButton);  // index 4 becomes the anchor
    // With first at 0, positions and list indices coincide, so the shift-click checks indices 1 to
    // 4.
    QTest::mouseClick(view->Preview(1), Qt::LeftButton, Qt::ShiftModifier);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(doc.list.IsChecked(i, 1), i >= 1 && i <= 4 ? 1 : 0) << i;
    }
    // Checked previews get a red border.
    EXPECT_EQ(view->Preview(3)->borderColor(), QColor(255, 0, 0));
    EXPECT_EQ(view->StatusText(), "  3-  7 /   7  Check:  4");
    EXPECT_GE(status.count(), 2);
    QTest::mouseClick(view->Preview(3), Qt::LeftButton);  // a checked one unchecks
    EXPECT_EQ(doc.list.CheckedCount(), 3);
    EXPECT_FALSE(view->Preview(3)->isChecked());

    // Select all checks every entry, including the two off the page.
    view->OnSelectAll();
    EXPECT_EQ(doc.list.CheckedCount(), 7);
    view->OnUnselectAll();
    EXPECT_EQ(doc.list.CheckedCount(), 0);
    EXPECT_FALSE(view->Preview(0)->isChecked());

    // Right press: names the picture for "Property", and leaves the document's load path (the
    // picture on screen, which Save writes to) alone.
    QSignalSpy property(view.get(), &CKroThumbnailView::propertyRequested);
    doc.loadPath = "/opened.jpg";
    // The right press picks position 0, img06, as the picture that Property names.
    view->OnPreviewPressed(0, Qt::RightButton, Qt::NoModifier);
    view->OnProperty();
    ASSERT_EQ(property.count(), 1);
    EXPECT_EQ(property.at(0).at(0).toString().toStdString(), dir.image("img06.jpg"));
    EXPECT_EQ(doc.loadPath, "/opened.jpg");
}

TEST_F(ThumbnailViewTest, AnchorIsForgottenWhenTheListChanges) {
    auto view = makeView();
    // Two presses toggle index 3 on and off again, but the anchor stays at 3.
    view->OnPreviewPressed(3, Qt::LeftButton, Qt::NoModifier);  // anchor: index 3 (img03)
    view->OnPreviewPressed(3, Qt::LeftButton, Qt::NoModifier);  // unchecked again
    ASSERT_EQ(view->Anchor(), 3);

    savePicture(dir, "shot.jpg", 0);
    doc.savePath = dir.image("shot.jpg");
    // The new picture is 0 minutes old, so it becomes index 0 and the list grows to 8, giving a
    // range of 8 - 5 + 1 = 4 to 8.
    view->OnUpdateHint(0x40000);  // the new picture shows at once
    EXPECT_EQ(view->TopLabel(0), "shot");
    EXPECT_EQ(view->StatusText(), "  4-  8 /   8  Check:  0");

    // Index 3 is another picture now: a shift-click must not check a range from it.
    view->OnPreviewPressed(0, Qt::LeftButton, Qt::ShiftModifier);
    // Only the pressed picture is checked, and the anchor is cleared.
    EXPECT_EQ(doc.list.CheckedCount(), 1);
    EXPECT_EQ(view->Anchor(), -1);
}

TEST_F(ThumbnailViewTest, PreviewLoadingFlagIsClearedOnEveryExit) {
    auto view = makeView();
    QSignalSpy errors(view.get(), &CKroThumbnailView::errorRaised);
    const struct {
        int failAt;       // position whose load fails
        bool viaPending;  // by a pending error rather than the answer
    } cases[] = {{-1, false}, {0, false}, {2, true}, {4, false}};
    for (const auto& c : cases) {
        int calls = 0;
        bool flagSeen = true;
        view->SetPreviewLoader([&](int position) {
            ++calls;
            flagSeen = flagSeen && doc.previewLoading;
            // During each load, the document's load path is that entry's path; it must be back at
            // /before once Refresh returns.
            EXPECT_EQ(doc.loadPath, doc.list.GetPath(position));
            if (position == c.failAt) {
                doc.pendingError = c.viaPending;
                return c.viaPending ? 1 : 0;
            }
            view->ShowPreviewImage(position, Image::create(8, 6, PixelFormat::BGR24));
            return 1;
        });
        errors.clear();
        const int result = view->Refresh();
        EXPECT_EQ(result, c.failAt < 0 ? 1 : 0);
        // Loading stops at the failing position, after failAt + 1 calls, or after all 5 on
        // success.
        EXPECT_EQ(calls, c.failAt < 0 ? 5 : c.failAt + 1);
        EXPECT_TRUE(flagSeen);
        EXPECT_FALSE(doc.previewLoading) << c.failAt;
        EXPECT_EQ(doc.loadPath, "/before");
        ASSERT_EQ(errors.count(), c.failAt < 0 ? 0 : 1);
        if (c.failAt >= 0) {
            // Either kind of failure raises one errorRaised with 600 and 1.
            EXPECT_EQ(errors.at(0).at(0).toInt(), 600);
            EXPECT_EQ(errors.at(0).at(1).toInt(), 1);
        }
    }
}

TEST_F(ThumbnailViewTest, VanishedThumbnailListsTheFolderAgain) {
    auto view = makeView();
    // Both the oldest picture and its thumbnail vanish while the view still lists them.
    fs::remove(dir.thumbs() + "/img00j.jpg");
    fs::remove(dir.image("img00.jpg"));
    QTest::mouseClick(view->PagingButton(CKroThumbnailView::kNextPage), Qt::LeftButton);
    // Read again from the newest page.
    EXPECT_EQ(doc.list.GetCount(), 6);
    EXPECT_EQ(doc.list.GetFirst(), 0);
    EXPECT_EQ(view->TopLabel(4), "img02");
    EXPECT_EQ(view->StatusText(), "  2-  6 /   6  Check:  0");
}

TEST_F(ThumbnailViewTest, DeletedPicturesLeaveTheList) {
    auto view = makeView();
    doc.list.SetMarked(1, 0);
    // Marks list indices 0 and 6, which are img06 and img00.
    doc.list.SetMarked(1, 6);
    view->OnUpdateHint(0x100000);
    // The 0x100000 hint drops both marked entries, and the survivors carry no mark.
    EXPECT_EQ(doc.list.GetCount(), 5);
    EXPECT_EQ(doc.list.IsMarked(0), 0);
    EXPECT_EQ(view->TopLabel(0), "img05");
    EXPECT_EQ(view->TopLabel(4), "img01");
}

TEST_F(ThumbnailViewTest, LargeLayoutAndEmptyFolder) {
    auto view = makeView(7);
    // A page of 7 makes the strip 935 wide, and all seven pictures fit one page.
    EXPECT_EQ(view->width(), 935);
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(view->rect().contains(view->Preview(i)->geometry())) << i;
        EXPECT_TRUE(view->Preview(i)->hasPicture());
    }
    EXPECT_EQ(view->TopLabel(6), "img00");
    EXPECT_FALSE(view->PagingButton(CKroThumbnailView::kNextPage)->isEnabled());

    test::TempImageFolder empty;
    doc.thumbnailFolder = empty.thumbs();
    // Refilling from an empty folder clears every preview and label.
    view->OnUpdateHint(0x20000);
    EXPECT_EQ(view->StatusText(), "  0     /   0  Check:  0");
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(view->Preview(i)->hasPicture());
        EXPECT_TRUE(view->TopLabel(i).isEmpty());
    }
}

TEST_F(ThumbnailViewTest, MissingThumbnailsAreMadeInTheBackground) {
    test::TempImageFolder fresh;
    for (int i = 0; i < 3; ++i) {
        Image image = Image::create(640, 480, PixelFormat::BGR24);
        const EncodeResult encoded = encodeImage(image, ImageFileType::Jpeg, 2, nullptr);
        ASSERT_TRUE(
            writeFileAtomically(fresh.image("n" + std::to_string(i) + ".jpg"), encoded.bytes).ok());
    }
    doc.thumbnailFolder = fresh.thumbs();
    // Background making is left on here, because none of these pictures has a thumbnail yet.
    CKroThumbnailView view(&doc, 5);
    QSignalSpy added(&view, &CKroThumbnailView::thumbnailsAdded);
    QSignalSpy progress(&view, &CKroThumbnailView::thumbnailProgress);
    view.OnUpdateHint(0x20000);
    // Blocks until the background run ends, after which all three entries are listed.
    view.WaitForThumbnails();
    EXPECT_EQ(doc.list.GetCount(), 3);
    EXPECT_GE(added.count(), 1);
    // The run's end is told with its count, so the status bar can let go of it.
    ASSERT_TRUE(progress.wait(5000));
    const QList<QVariant> last = progress.last();
    EXPECT_EQ(last.at(0).toInt(), 3);
    EXPECT_EQ(last.at(1).toInt(), 3);
    // The last progress signal carries 3, 3 and false.
    EXPECT_FALSE(last.at(2).toBool());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(view.Preview(i)->hasPicture());
        EXPECT_EQ(view.BottomLabel(i), "640x480");
    }
    // Making thumbnails leaves the load path alone.
    EXPECT_EQ(doc.loadPath, "/before");
}

// Returns the child action whose text matches exactly, or nullptr if none does.
QAction* menuAction(CKroThumbnailView& view, const char* text) {
    for (QAction* action : view.findChildren<QAction*>()) {
        if (action->text() == QLatin1String(text)) {
            return action;
        }
    }
    return nullptr;
}

// The strip's menu: the jumps and Property act, and are greyed out where they cannot. The strip
// shows the oldest at the left, numbered from 1: TOP is that end, END the newest.
TEST_F(ThumbnailViewTest, MenuJumpsAndPropertyOfThePictureUnderThePointer) {
    auto view = makeView();
    view->show();
    QAction* top = menuAction(*view, "Jump to TOP");
    QAction* end = menuAction(*view, "Jump to END");
    QAction* property = menuAction(*view, "Property");
    ASSERT_TRUE(top && end && property);
    QSignalSpy asked(view.get(), &CKroThumbnailView::propertyRequested);
    QTest::mouseClick(view->Preview(1), Qt::RightButton);
    // Right-clicking position 1 targets img05, and processEvents delivers pending events before
    // the actions are read.
    QApplication::processEvents();
    EXPECT_TRUE(top->isEnabled());
    EXPECT_FALSE(end->isEnabled());  // the newest page is shown
    ASSERT_TRUE(property->isEnabled());
    property->trigger();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString().toStdString(), dir.image("img05.jpg"));
    // TOP moves first to 2, the oldest page.
    top->trigger();
    EXPECT_EQ(view->TopLabel(4), "img00");  // the oldest, at the left
    EXPECT_EQ(view->StatusText(), "  1-  5 /   7  Check:  0");
    QTest::mouseClick(view->Preview(4), Qt::RightButton);  // the menu again, at the top
    EXPECT_FALSE(top->isEnabled());
    EXPECT_TRUE(end->isEnabled());
    end->trigger();
    EXPECT_EQ(view->TopLabel(0), "img06");  // the newest, at the right
    EXPECT_EQ(view->StatusText(), "  3-  7 /   7  Check:  0");
    // Closes any menu still open, so no popup outlives the test.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
         popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

// A time-stamped name shows its last 15 characters whole, however wide the font draws them.
TEST_F(ThumbnailViewTest, LongNamesFitTheirLabels) {
    // One minute old, so it is the newest and shows at position 0; its stem has 28 characters and
    // the label keeps the last 15.
    savePicture(dir, "Cell_T171410_01!261214171545.jpg", 1);
    auto view = makeView();
    view->show();
    ASSERT_EQ(view->TopLabel(0), "01!261214171545");
    QLabel* label = nullptr;
    for (QLabel* candidate : view->findChildren<QLabel*>()) {
        if (candidate->text() == view->TopLabel(0)) {
            label = candidate;
        }
    }
    ASSERT_NE(label, nullptr);
    // The label is wide enough for its text in its own font, and its tooltip repeats that text.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->toolTip(), label->text());
}

// The still pane's picture is marked apart from the check; the wheel pages one at a time.
TEST_F(ThumbnailViewTest, CurrentPictureIsMarkedAndTheWheelPages) {
    auto view = makeView();
    // img05 is position 1 on the newest page.
    view->SetCurrentPicture(dir.image("img05.jpg"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(view->Preview(i)->isCurrent(), i == 1) << i;
        EXPECT_FALSE(view->Preview(i)->isChecked());
    }
    auto wheel = [&](int angle) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    };
    wheel(-120);  // newer: already at the newest
    EXPECT_EQ(doc.list.GetFirst(), 0);
    // 120 is one notch toward older pictures: first moves from 0 to 1, and img05 becomes position
    // 0.
    wheel(120);
    EXPECT_EQ(doc.list.GetFirst(), 1);
    EXPECT_TRUE(view->Preview(0)->isCurrent());
    wheel(60);
    wheel(60);  // two half notches make one
    EXPECT_EQ(doc.list.GetFirst(), 2);
    wheel(360);  // the last page stays
    // Three more notches would reach first 5, but first is capped at 7 - 5 = 2.
    EXPECT_EQ(doc.list.GetFirst(), 2);
}

// Fewer pictures than a page start at the left, the newest the rightmost of them.
TEST_F(ThumbnailViewTest, AFewPicturesFillTheStripFromTheLeft) {
    test::TempImageFolder few;
    // Two pictures: position 0 is new.jpg and position 1 is old.jpg.
    savePicture(few, "old.jpg", 10);
    savePicture(few, "new.jpg", 5);
    doc.thumbnailFolder = few.thumbs();
    auto view = makeView();
    ASSERT_TRUE(view->Preview(0)->hasPicture() && view->Preview(1)->hasPicture());
    int leftmost = view->Preview(0)->x();
    for (int i = 0; i < 5; ++i) {
        leftmost = std::min(leftmost, view->Preview(i)->x());
    }
    // The older picture takes the leftmost slot, the newer one sits to its right, and the three
    // empty slots lie further right.
    EXPECT_EQ(view->Preview(1)->x(), leftmost);
    EXPECT_GT(view->Preview(0)->x(), view->Preview(1)->x());
    for (int i = 2; i < 5; ++i) {
        EXPECT_GT(view->Preview(i)->x(), view->Preview(0)->x()) << i;
    }
}

TEST(ThumbnailViewInertTest, WithoutDocumentEverythingIsIgnored) {
    // A null document leaves the view not ready, turns every handler into a no-op and makes
    // Refresh return 0.
    CKroThumbnailView view(nullptr, 5);
    EXPECT_FALSE(view.IsReady());
    view.OnUpdateHint(0x20000);
    view.OnButton(CKroThumbnailView::kNextPage);
    view.OnPreviewPressed(0, Qt::LeftButton, Qt::NoModifier);
    view.OnSelectAll();
    EXPECT_EQ(view.Refresh(), 0);
}

}  // namespace
}  // namespace lumo
