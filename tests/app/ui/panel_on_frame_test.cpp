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
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "flow/ui/process_dialog.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

struct RecordingPresenter : ErrorPresenter {
    std::vector<std::pair<int, int>> errors;
    bool showErrorDialog(int code, int subCode, std::string_view) override {
        errors.emplace_back(code, subCode);
        return true;
    }
    void showMessageBox(std::string_view, std::string_view) override {}
};

class PanelOnFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::path(::testing::TempDir()) / "panel_frame" / info->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "img");
        sim::reset();
        sim::Settings settings;
        settings.slowdown = 0.05;
        settings.warmupMs = 0;
        sim::configure(settings);
    }
    void TearDown() override {
        frame_.reset();
        doc_.reset();
        sim::reset();
    }
    // Settings in the test's own folder: the image folder inside it, a short exposure.
    CMainFrame& start(const std::string& extraUser) {
        std::ofstream(dir_ / "Lumo1c.ini") << "[USER]\nSaveFolder=" << (dir_ / "img").string()
                                           << "\nExposureTime=160\nLiveWindowLeft=0\n"
                                           << extraUser;
        doc_ = std::make_unique<CKroDoc>();
        StartupOptions options;
        options.programPath = (dir_ / "Lumo1c").string();
        options.settingsFolder = dir_.string();
        doc_->Startup(options);
        FrameOptions frameOptions;
        frameOptions.errorPresenter = &presenter_;
        frameOptions.workArea = QRect(0, 0, 1280, 1024);
        frame_ = std::make_unique<CMainFrame>(*doc_, frameOptions);
        panel_ = frame_->ControlPanel();
        frame_->show();
        frame_->StartUp();
        return *frame_;
    }

    std::filesystem::path dir_;
    RecordingPresenter presenter_;
    std::unique_ptr<CKroDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    CKroMainControlView* panel_ = nullptr;
};

TEST_F(PanelOnFrameTest, BoxTextAndCompensationReachTheIniAtClose) {
    CMainFrame& frame = start("");
    ASSERT_NE(panel_, nullptr);
    panel_->SetCompensation(-3);
    panel_->exposureEdit()->setText(QStringLiteral("1.5"));  // as typed, not yet applied
    EXPECT_TRUE(frame.close());
    frame_.reset();
    doc_.reset();
    std::ifstream in(dir_ / "Lumo1c.ini");
    std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::erase(ini, '\r');
    EXPECT_NE(ini.find("ExpString=1.5\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("AeCmp=4294967293\n"), std::string::npos);
}

TEST_F(PanelOnFrameTest, LoadingASettingFileReloadsThePanel) {
    CMainFrame& frame = start("");
    ASSERT_NE(panel_, nullptr);
    std::ofstream(dir_ / "setup.kro") << "[USER]\nExposureTime=8010\nAutoPrint=1\nTotalShots=3\n";
    ASSERT_TRUE(doc_->LoadSettingFile((dir_ / "setup.kro").string()));
    EXPECT_EQ(doc_->Camera().GetExposureTime(0), 8010u);
    EXPECT_EQ(panel_->PanelExposure(), 8010u);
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
    stopper.stop();
    EXPECT_TRUE(stopped);
    EXPECT_NE(doc_->GetImageState(), ImageState::Captured);
    EXPECT_TRUE(presenter_.errors.empty());  // a stop is no error
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_FALSE(panel_->IsBusy());
    EXPECT_TRUE(frame.isEnabled());

    // The next shot is taken.
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    doc_->m_FineMode = 0;
    QTest::mouseClick(panel_->exposureButton(), Qt::LeftButton);
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
}

}  // namespace
}  // namespace lumo
