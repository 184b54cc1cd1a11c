// The control panel on the real main frame and the simulated camera.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/ui/control_panel.h"
#include "app/ui/fraction_number_edit.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "flow/ui/process_dialog.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

// Starts the real frame after writing the given user ini lines, and keeps a pointer to the frame's
// control panel.
class PanelOnFrameTest : public FrameFixture {
protected:
    CMainFrame& start(const std::string& extraUser) {
        writeProgramIni(extraUser);
        CMainFrame& frame = FrameFixture::start();
        // The pointer is null if the frame has no control panel, which each test checks before
        // use.
        panel_ = frame.ControlPanel();
        return frame;
    }

    CKroMainControlView* panel_ = nullptr;
};

TEST_F(PanelOnFrameTest, BoxTextAndCompensationReachTheIniAtClose) {
    CMainFrame& frame = start("");
    ASSERT_NE(panel_, nullptr);
    panel_->SetCompensation(-3);
    panel_->exposureEdit()->setText(QStringLiteral("1.5"));  // as typed, not yet applied
    EXPECT_TRUE(frame.close());
    // The ini file is read only after the frame and the document have been destroyed.
    frame_.reset();
    doc_.reset();
    std::ifstream in(dir_ / "Lumo1c.ini");
    std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::erase(ini, '\r');
    // The box text is saved exactly as typed, even though it was never applied.
    EXPECT_NE(ini.find("ExpString=1.5\n"), std::string::npos) << ini;
    // A compensation of -3 is written as an unsigned 32-bit number: 2^32 - 3 = 4294967293.
    EXPECT_NE(ini.find("AeCmp=4294967293\n"), std::string::npos);
}

TEST_F(PanelOnFrameTest, LoadingASettingFileReloadsThePanel) {
    CMainFrame& frame = start("");
    ASSERT_NE(panel_, nullptr);
    std::ofstream(dir_ / "setup.kro") << "[USER]\nExposureTime=8010\nAutoPrint=1\nTotalShots=3\n";
    ASSERT_TRUE(doc_->LoadSettingFile((dir_ / "setup.kro").string()));
    EXPECT_EQ(doc_->CameraControl().GetExposureTime(0), 8010u);
    EXPECT_EQ(panel_->PanelExposure(), 8010u);
    // The loaded exposure of 8010 units is shown in the box as the fraction "1/2".
    EXPECT_EQ(panel_->exposureEdit()->text(), QStringLiteral("1/2"));
    EXPECT_TRUE(panel_->optionSummaryText().contains(QStringLiteral("Print")));
    EXPECT_EQ(panel_->PanelTotalShots(), 3u);
    EXPECT_TRUE(frame.IsLiveRunning());
}

TEST_F(PanelOnFrameTest, StopDuringAFineShotLeavesThePanelUsable) {
    CMainFrame& frame = start("FineMode=1\nFinePhotoMode=0\n");
    ASSERT_NE(panel_, nullptr);
    bool stopped = false;
    QTimer stopper;
    // Every 20 ms the timer looks for a visible progress dialog and clicks its Stop button; the
    // stopped flag makes sure Stop is clicked only once.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CKroProcessDialog*>(w);
            if (progress != nullptr && progress->isVisible() && !stopped) {
                stopped = true;
                QTest::mouseClick(progress->stopButton(), Qt::LeftButton);
            }
        }
    });
    stopper.start(20);
    QTest::mouseClick(panel_->exposureButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle(frame));
    stopper.stop();
    EXPECT_TRUE(stopped);
    // A stopped shot must not leave a captured picture behind.
    EXPECT_NE(doc_->GetImageState(), ImageState::Captured);
    EXPECT_TRUE(presenter_.errors.empty());  // a stop is no error
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_FALSE(panel_->IsBusy());
    EXPECT_TRUE(frame.isEnabled());

    // The next shot is taken.
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    // Fine mode is turned off, along with the resolution change, before the second shot is taken.
    doc_->m_FineMode = 0;
    QTest::mouseClick(panel_->exposureButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
}

}  // namespace
}  // namespace lumo
