// The settings sheet on the real main frame and the simulated camera: what is chosen on the
// sheet is what the next frame, shot and saved file do, and what the INI keeps.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "app/ui/control_panel.h"
#include "app/ui/frame_action_table.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/settings/live_page.h"
#include "app/ui/settings/option_page.h"
#include "app/ui/settings/photo_page.h"
#include "app/ui/settings/settings_sheet.h"
#include "imaging/exif_texts.h"
#include "imaging/image_file.h"
#include "senslink/sim_control.h"
#include "support/combo_choice.h"

namespace lumo {
namespace {

using testing_support::choose;

// Each test starts the real main frame from a program INI and drives the settings sheet that the
// frame's control panel owns.
class SettingsOnFrameTest : public FrameFixture {
protected:
    // extraUser holds INI lines such as "FileFormat=0\nAutoSave=1\n", written by writeProgramIni
    // before start(), so the frame begins with those settings in force.
    CKroPropertySheet& startWithSheet(const std::string& extraUser = {}) {
        writeProgramIni(extraUser);
        CMainFrame& frame = start();
        // A missing first live frame is recorded as a failure, but the sheet is still returned, so
        // the test goes on and reports whatever else fails.
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        return *frame.ControlPanel()->settingsSheet();
    }
    // Carriage returns are dropped so that searches for "Key=value\n" match whichever line ending
    // the INI was written with.
    std::string readIni() {
        std::string ini = readFile("Lumo1c.ini");
        std::erase(ini, '\r');
        return ini;
    }
};

TEST_F(SettingsOnFrameTest, TiffWithAutoSaveGivesATiffAndItsThumbnailAndTheIniKeepsThem) {
    CKroPropertySheet& sheet = startWithSheet();
    CKroPropertyPage1& photo = *sheet.photoPage();
    // With Quick chosen, the saved TIFF is 1372 wide, as checked below.
    photo.quickButton()->click();
    choose(photo.formatList(), 4);  // "Tiff"
    // The box starts unchecked in the default INI, so this one click turns AutoSave on; the INI
    // check for AutoSave=1 relies on that.
    photo.autoSaveBox()->click();
    ASSERT_EQ(capture(*frame_, false), 1);
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "img" / "Img_001.tif"));
    bool thumbnail = false;
    // Any file in img/s whose name begins with Img_001 counts as the thumbnail; rfind(..., 0) == 0
    // is a prefix test.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "img" / "s")) {
        thumbnail = thumbnail || entry.path().filename().string().rfind("Img_001", 0) == 0;
    }
    EXPECT_TRUE(thumbnail);
    const DecodeResult saved = loadImageFile((dir_ / "img" / "Img_001.tif").string());
    EXPECT_EQ(saved.image.width(), 1372);

    // The INI is read only after the frame has closed and both the frame and the document are
    // destroyed, so whatever they write on the way out is already in the file.
    EXPECT_TRUE(frame_->close());
    frame_.reset();
    doc_.reset();
    const std::string ini = readIni();
    EXPECT_NE(ini.find("FileFormat=4\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("AutoSave=1\n"), std::string::npos);
    // FineMode=0 follows from the Quick click.
    EXPECT_NE(ini.find("FineMode=0\n"), std::string::npos);
}

TEST_F(SettingsOnFrameTest, ReducedSaveHasTheSizeItsCaptureTextClaims) {
    // FileFormat=0 makes the file .jpg, and AutoSave=1 saves the capture without a click on the
    // sheet.
    CKroPropertySheet& sheet = startWithSheet("FileFormat=0\nAutoSave=1\n");
    sheet.photoPage()->quickButton()->click();
    CKroPropertyPage5& option = *sheet.optionPage();
    choose(option.reduceSizeList(), 1);  // 50 %
    option.reduceBox()->click();
    ASSERT_EQ(capture(*frame_, false), 1);
    const std::string saved = (dir_ / "img" / "Img_001.jpg").string();
    const DecodeResult picture = loadImageFile(saved);
    // Halving the 1372 x 1024 Quick frame gives 686 x 512, and the EXIF mode text must report that
    // same size.
    EXPECT_EQ(picture.image.width(), 686);
    EXPECT_EQ(picture.image.height(), 512);
    const auto texts = readExifTexts(saved);
    ASSERT_TRUE(texts.has_value());
    EXPECT_NE(texts->modeText.find("Q:50%"), std::string::npos) << texts->modeText;
    EXPECT_NE(texts->modeText.find("686x512"), std::string::npos) << texts->modeText;
    // Reducing is not saving: the picture was saved by the file step, not marked by the resize.
    EXPECT_EQ(doc_->GetImageState(), ImageState::CapturedSaved);
}

TEST_F(SettingsOnFrameTest, NinetyClockwiseTurnsTheNextLiveFrame) {
    CKroPropertySheet& sheet = startWithSheet();
    sheet.livePage()->directionGroup()->button(1)->click();  // "90 CW"
    EXPECT_TRUE(frame_->IsLiveRunning());
    ASSERT_TRUE(waitForLiveFrames(*frame_, 2));
    const Image live = frame_->Buffers().Fetch(frame_->Flow().GetLiveBufferIndex());
    // The turn swaps the sides of the 686 x 512 frame, giving 512 wide and 686 high.
    EXPECT_EQ(live.width(), 512);
    EXPECT_EQ(live.height(), 686);
}

// With live view off, the live pane is not left showing the camera as it was: switching live
// view off and each setting that shows in the live picture take one new frame for it.
TEST_F(SettingsOnFrameTest, WithLiveOffASettingChangeShowsANewLiveFrame) {
    CKroPropertySheet& sheet = startWithSheet();
    // Live view is running at this point, so the kLiveOn action turns it off.
    frame_->Action(action::kLiveOn)->trigger();
    ASSERT_FALSE(frame_->IsLiveRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->FrozenFrames().Taken() == 1; }, 20000));
    // The paint count is read here so that the wait below needs a repaint made after the change,
    // not just a second frozen frame.
    const std::uint64_t painted = frame_->LivePane()->framesPainted();
    sheet.livePage()->directionGroup()->button(1)->click();  // "90 CW"
    EXPECT_FALSE(frame_->IsLiveRunning());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return frame_->FrozenFrames().Taken() == 2 &&
                   frame_->LivePane()->framesPainted() > painted;
        },
        20000));
    const Image frozen = frame_->Buffers().GetFrozenFrame();
    EXPECT_EQ(frozen.width(), 512);
    EXPECT_EQ(frozen.height(), 686);
    EXPECT_TRUE(presenter_.errors.empty());
}

TEST_F(SettingsOnFrameTest, WhiteBalanceFromTheSheetTakesTheLampCastOut) {
    // A flat scene at one level, with no warm-up, lets the channel means of the middle patch be
    // compared directly from the first shot on.
    sim::Settings settings;
    settings.slowdown = 0.05;
    settings.warmupMs = 0;
    settings.scene = sim::Scene::Flat;
    settings.flatLevel = 0.45;
    sim::configure(settings);
    // FileFormat=3 saves the shots as .bmp.
    CKroPropertySheet& sheet = startWithSheet("FileFormat=3\nAutoSave=1\n");
    sheet.photoPage()->quickButton()->click();
    auto spread = [&](const std::string& name) {
        // Channel means over a patch in the middle: single pixels carry the sensor's noise.
        const Image shot = loadImageFile((dir_ / "img" / name).string()).image;
        double sums[3] = {0, 0, 0};
        int count = 0;
        // The patch is 40 x 40 pixels around the centre, so count ends at 1600; the three bytes of
        // each pixel are read as b, g, r in that order.
        for (int y = shot.height() / 2 - 20; y < shot.height() / 2 + 20; ++y) {
            for (int x = shot.width() / 2 - 20; x < shot.width() / 2 + 20; ++x) {
                for (int c = 0; c < 3; ++c) {
                    sums[c] += shot.row(y)[3 * x + c];
                }
                ++count;
            }
        }
        const double b = sums[0] / count, g = sums[1] / count, r = sums[2] / count;
        // The spread is the largest channel mean minus the smallest; a patch with no cast gives 0.
        return std::max({b, g, r}) - std::min({b, g, r});
    };
    ASSERT_EQ(capture(*frame_, false), 1);
    EXPECT_GT(spread("Img_001.bmp"), 10);  // the warm lamp shows

    CKroPropertyPage3& live = *sheet.livePage();
    EXPECT_TRUE(live.balanceStateLabel()->text().startsWith("Not measured"));
    live.wbButton()->click();
    // Start measures inside this area, and WB has to be down first, because only then is Start
    // enabled.
    doc_->SetWhiteBalanceRect(RectL{200, 150, 480, 360});
    live.startButton()->click();
    ASSERT_TRUE(waitUntilIdle(*frame_));
    EXPECT_TRUE(presenter_.errors.empty());
    // A successful measurement also releases WB.
    EXPECT_FALSE(live.wbButton()->isChecked());
    EXPECT_TRUE(live.balanceStateLabel()->text().startsWith("Measured balance in force"))
        << live.balanceStateLabel()->text().toStdString();
    ASSERT_EQ(capture(*frame_, false), 1);
    // The second capture is numbered 002, and its spread must fall from above 10 to at most 4.
    EXPECT_LE(spread("Img_002.bmp"), 4);
}

}  // namespace
}  // namespace lumo
