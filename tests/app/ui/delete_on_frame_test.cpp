// Deleting pictures from the main frame's thumbnail strip, with the desktop's trash kept inside
// the test's folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>

#include "../../library/ui/question_answerer.h"
#include "app/ui/control_panel.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/settings/save_page.h"
#include "app/ui/settings/settings_sheet.h"
#include "base/atomic_file.h"
#include "imaging/image_file.h"
#include "library/thumbnail_maker.h"
#include "library/ui/thumbnail_preview.h"
#include "library/ui/thumbnail_view.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Collects the names of the regular files directly in folder, skipping subfolders; the error_code
// overload makes a missing folder give an empty set instead of throwing.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

class DeleteOnFrameTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The trash of this test's home: same file system as the pictures.
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            // The old values are kept so that TearDown can restore them; qgetenv returns a null
            // array for a variable that is unset.
            saved_.emplace_back(name, qgetenv(name));
        }
        // home/share must exist before the frame runs, because XDG_DATA_HOME points at it and the
        // trash lies below it as Trash/files.
        fs::create_directories(dir_ / "home" / "share");
        qputenv("HOME", QByteArray::fromStdString(path("home")));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(path("home/share")));
        // Shot0 is the oldest.
        for (int i = 0; i < 4; ++i) {
            const fs::path picture = dir_ / "img" / ("Shot" + std::to_string(i) + ".jpg");
            const Image image = Image::create(80, 60, PixelFormat::BGR24);
            const EncodeResult encoded = encodeImage(image, ImageFileType::Jpeg, 2, nullptr);
            ASSERT_TRUE(writeFileAtomically(picture.string(), encoded.bytes).ok());
            // Modification times of 10, 9, 8 and 7 minutes ago order the pictures by age, so the
            // strip lists Shot3 first.
            fs::last_write_time(picture,
                                fs::file_time_type::clock::now() - std::chrono::minutes(10 - i));
            // Each picture gets its thumbnail before the frame starts; the later checks find the
            // thumbnails in img/s with a "j" added to the name.
            ASSERT_EQ(ThumbnailMaker::MakeOne(picture.string()), ThumbnailMaker::Outcome::Made);
        }
    }
    // The fixture's teardown runs first; then each variable is restored, and one that was null
    // when saved is unset again.
    void TearDown() override {
        FrameFixture::TearDown();
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }

    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(DeleteOnFrameTest, YesToAllMovesTheCheckedPicturesToTheTrashAndTheStripFollows) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.IsInterfaceEnabled(); }, 20000));
    CKroThumbnailView& strip = *frame.ThumbnailView();
    ASSERT_EQ(strip.TopLabel(0), "Shot3");
    // The three newest.
    for (int position = 0; position < 3; ++position) {
        // Clicking previews 0 to 2 checks Shot3, Shot2 and Shot1.
        QTest::mouseClick(strip.Preview(position), Qt::LeftButton);
    }
    QAction* remove = frame.Action(action::kDelete);
    ASSERT_TRUE(remove->isEnabled());

    // The answerer replies YesToAll to the first question, so that one answer covers all three
    // pictures.
    test::QuestionAnswerer answerer({DeleteAnswer::YesToAll});
    remove->trigger();

    // One question, for the oldest of the three; it said where they go.
    ASSERT_EQ(answerer.Paths().size(), 1);
    EXPECT_EQ(answerer.Paths()[0].toStdString(), path("img/Shot1.jpg"));
    EXPECT_TRUE(answerer.Notes()[0].contains("trash"));
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(presenter_.messages.empty());
    // Only Shot0 and its thumbnail Shot0j.jpg stay; the three pictures and their thumbnails all
    // end up in the trash's files folder.
    EXPECT_EQ(namesIn(dir_ / "img"), std::set<std::string>{"Shot0.jpg"});
    EXPECT_EQ(namesIn(dir_ / "img" / "s"), std::set<std::string>{"Shot0j.jpg"});
    EXPECT_EQ(namesIn(dir_ / "home" / "share" / "Trash" / "files"),
              (std::set<std::string>{"Shot1.jpg", "Shot2.jpg", "Shot3.jpg", "Shot1j.jpg",
                                     "Shot2j.jpg", "Shot3j.jpg"}));
    // The strip agrees with the folder.
    EXPECT_EQ(strip.TopLabel(0), "Shot0");
    EXPECT_TRUE(strip.TopLabel(1).isEmpty());
    // The status text is compared exactly, spacing included: one picture is left and none is
    // checked.
    EXPECT_EQ(strip.StatusText(), "  1     /   1  Check:  0");
    EXPECT_TRUE(frame.IsInterfaceEnabled());
}

// Closes the first visible window titled `title` once the event loop runs; whether it came.
class WindowCloser {
public:
    explicit WindowCloser(const QString& title) {
        // The zero-delay timer fires only when an event loop runs, such as the one inside a dialog
        // that a click opens; the lambda captures this, so the closer must still exist at that
        // moment.
        QTimer::singleShot(0, [this, title] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->windowTitle() == title) {
                    seen = true;
                    widget->close();
                }
            }
        });
    }
    bool seen = false;
};

TEST_F(DeleteOnFrameTest, DeleteWithNothingCheckedCautionsAndTheInformationDialogsOpen) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.IsInterfaceEnabled(); }, 20000));
    // With nothing checked, the call returns 0, shows the caution, and leaves all four pictures in
    // place.
    EXPECT_EQ(frame.DeleteCheckedPictures(), 0);
    EXPECT_EQ(presenter_.messages,
              std::vector<std::string>{"No image selected\nquit this operation"});
    EXPECT_EQ(namesIn(dir_ / "img").size(), 4u);

    // DriveInfo on the save page opens the drive information.
    QPushButton* driveInfo = frame.ControlPanel()->settingsSheet()->savePage()->driveInfoButton();
    ASSERT_TRUE(driveInfo->isEnabled());
    WindowCloser drive("Drive Information");
    // The click opens the dialog, whose event loop lets the closer's timer fire; seen shows that
    // the window appeared.
    driveInfo->click();
    EXPECT_TRUE(drive.seen);

    // "Property" on a right-pressed thumbnail opens the file information of its picture.
    CKroThumbnailView& strip = *frame.ThumbnailView();
    // Right-pressing preview 1 chooses the picture that Property then describes.
    strip.OnPreviewPressed(1, Qt::RightButton, Qt::NoModifier);
    WindowCloser file("File Information");
    strip.OnProperty();
    EXPECT_TRUE(file.seen);
}

}  // namespace
}  // namespace lumo
