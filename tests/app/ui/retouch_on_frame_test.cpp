#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <cstring>

#include "app/ui/main_frame.h"
#include "frame_fixture.h"
#include "imaging/image_file.h"
#include "retouch/retouch_calc.h"
#include "retouch/ui/enhance_page.h"
#include "retouch/ui/retouch_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"
#include "retouch/ui/retouch_preview.h"
#include "retouch/ui/slider_field.h"

namespace lumo {
namespace {

using RetouchOnFrameTest = FrameFixture;

// A user retouches a Fine shot: brightness up and applied, a crop drawn with the band, a
// quarter turn, OK, then Save As; the file holds exactly those edits.
TEST_F(RetouchOnFrameTest, EditedFineShotIsStoredAndSaved) {
    writeProgramIni("FineMode=1\nFinePhotoMode=0\nAutoSave=0\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    QAction* retouch = frame.Action(action::kRetouch);
    EXPECT_FALSE(retouch->isEnabled());  // no picture yet
    ASSERT_EQ(capture(frame, false), 1);
    QTest::qWait(0);
    ASSERT_TRUE(retouch->isEnabled());
    const Image shot = frame.Buffers().GetCurrentStill().clone();
    ASSERT_GE(shot.width(), 3000);

    frame.RetouchEditor().SetConfigure([](CKroRetouchDlg& dialog) {
        dialog.setAsk([](CKroRetouchDlg::Question) { return true; });
    });
    retouch->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }));
    CKroRetouchDlg* dialog = frame.RetouchEditor().Dialog();
    EXPECT_EQ(frame.Operations().State(), OperationState::Retouching);
    EXPECT_FALSE(frame.IsInterfaceEnabled());

    QTest::keyClick(dialog->enhancePage()->brightnessField()->slider(), Qt::Key_PageUp);
    QTest::qWait(0);
    QTest::mouseClick(dialog->enhancePage()->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->busy(); }, 60000));

    const double s = dialog->scale();
    RetouchPreview* preview = dialog->preview();
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(60, 30));
    QTest::mouseMove(preview, QPoint(360, 230));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(360, 230));
    dialog->action("crop")->trigger();
    ASSERT_TRUE(dialog->pendingCrop().has_value());
    dialog->action("rotate90cw")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->busy(); }, 60000));
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(presenter_.errors.empty());

    const CKroRetouchCalc calc;
    Image expected = shot.clone();
    ASSERT_EQ(calc.Brightness(&expected, 51), 0);
    auto pixels = [s](double v) { return std::floor(v / s + 1e-6); };
    ASSERT_EQ(calc.Crop(&expected, pixels(60), pixels(30), pixels(300), pixels(200)), 0);
    ASSERT_EQ(calc.Rotate(&expected, 90), 0);
    const Image stored = frame.Buffers().GetCurrentStill();
    EXPECT_EQ(stored.width(), expected.width());
    EXPECT_EQ(stored.height(), expected.height());
    // The same edits worked by hand at the corners, apart from the calculation the dialog
    // uses: brightness +51 adds 51 to every byte up to 255, the crop starts at (left, top) of
    // the shot, and the quarter turn clockwise brings the crop's bottom-left corner to the top
    // left (the turned picture is as wide as the crop was high).
    const int left = static_cast<int>(pixels(60));
    const int top = static_cast<int>(pixels(30));
    const int width = static_cast<int>(pixels(300));
    const int height = static_cast<int>(pixels(200));
    ASSERT_EQ(stored.width(), height);
    ASSERT_EQ(stored.height(), width);
    struct Corner {
        int x, y;          // in the stored picture
        int shotX, shotY;  // in the shot
    };
    for (const Corner& c : {Corner{0, 0, left, top + height - 1}, Corner{height - 1, 0, left, top},
                            Corner{0, width - 1, left + width - 1, top + height - 1},
                            Corner{height - 1, width - 1, left + width - 1, top}}) {
        for (int b = 0; b < 3; ++b) {
            const int brightened = std::min(255, shot.row(c.shotY)[3 * c.shotX + b] + 51);
            EXPECT_EQ(stored.row(c.y)[3 * c.x + b], brightened)
                << "pixel " << c.x << ", " << c.y << " byte " << b;
        }
    }
    EXPECT_EQ(doc_->GetCaptureInfo().retouched, 1);
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
    EXPECT_EQ(doc_->RetouchList().size(), 3u);  // enhance, crop, turn

    frame.Files()->chooseSaveAs = [&](int, int, const QString&) {
        return std::optional<FileCommands::SaveAsChoice>(
            FileCommands::SaveAsChoice{QString::fromStdString(path("img/retouched.bmp")), 1, 0});
    };
    ASSERT_EQ(frame.Files()->SaveAs(), 1);
    ASSERT_TRUE(waitUntilIdle(frame));
    const DecodeResult saved = loadImageFile(path("img/retouched.bmp"));
    ASSERT_TRUE(saved.ok()) << saved.message;
    ASSERT_EQ(saved.image.width(), expected.width());
    ASSERT_EQ(saved.image.height(), expected.height());
    int wrong = 0;
    for (int y = 0; y < expected.height(); ++y) {
        wrong += std::memcmp(saved.image.row(y), expected.row(y),
                             static_cast<std::size_t>(expected.width()) * 3) != 0;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_NE(doc_->Picture().Texts().modeText.find("FR"), std::string::npos)
        << doc_->Picture().Texts().modeText;
}

// A close while the dialog is open cancels the run and the program goes on closing.
TEST_F(RetouchOnFrameTest, ClosingDuringRetouchCancelsIt) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    ASSERT_EQ(capture(frame, false), 1);
    const Image shot = frame.Buffers().GetCurrentStill().clone();
    frame.Retouch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }));
    frame.RetouchEditor().Dialog()->action("negative")->trigger();
    frame.close();
    ASSERT_TRUE(waitUntilIdle(frame));
    const Image after = frame.Buffers().GetCurrentStill();
    ASSERT_EQ(after.byteSize(), shot.byteSize());
    EXPECT_EQ(std::memcmp(after.bits(), shot.bits(), shot.byteSize()), 0);
    EXPECT_EQ(doc_->GetCaptureInfo().retouched, 0);
}

}  // namespace
}  // namespace lumo
