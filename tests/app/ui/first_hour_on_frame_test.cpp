// What a new user meets first on the main window: toolbar states and tooltips, the window
// size option, error texts that say what happened, the file dialogs, and readable labels.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <fstream>

#include "app/ui/control_panel.h"
#include "app/ui/file_commands.h"
#include "app/ui/fraction_number_edit.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/monitor_bar.h"
#include "app/ui/user_tools_dialog.h"
#include "document/kro_doc.h"
#include "output/ui/display_pane.h"
#include "output/ui/file_dialog.h"
#include "support/png_writer.h"

namespace lumo {
namespace {

using FirstHourOnFrameTest = FrameFixture;

TEST_F(FirstHourOnFrameTest, ToolbarTogglesShowTheirStateAndTipsSayWhatTheyDo) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    QAction* live = frame.Action(action::kLiveButton);
    QAction* right = frame.Action(action::kRightButton);
    ASSERT_TRUE(live && right);
    EXPECT_TRUE(live->isChecked());   // pressed while live view runs
    EXPECT_TRUE(right->isChecked());  // live is on the right (LiveWindowLeft 0)
    live->trigger();
    EXPECT_FALSE(frame.IsLiveRunning());
    EXPECT_FALSE(live->isChecked());
    live->trigger();
    EXPECT_TRUE(live->isChecked());

    const char* const pointers[] = {action::kArrowTool, action::kZoomRect, action::kHandTool};
    for (const char* chosen : pointers) {
        frame.Action(chosen)->trigger();
        for (const char* other : pointers) {
            EXPECT_EQ(frame.Action(other)->isChecked(), other == chosen) << chosen << " " << other;
        }
    }

    auto* bar = frame.findChild<QToolBar*>(QStringLiteral("toolBar"));
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || action->iconText().isEmpty()) {
            continue;
        }
        ++buttons;
        EXPECT_NE(action->toolTip(), action->iconText()) << action->iconText().toStdString();
        EXPECT_GT(action->toolTip().size(), action->iconText().size() + 8)
            << action->iconText().toStdString();
    }
    EXPECT_GT(buttons, 15);
}

// WindowSizeMode 0 ("Fixed Window Size" checked) keeps the normal layout on a large work area;
// the option takes effect at the next start, as its message says.
TEST_F(FirstHourOnFrameTest, FixedWindowSizeChoosesTheNormalLayoutNextTime) {
    writeProgramIni();
    CMainFrame* frame = &start();
    EXPECT_TRUE(frame->IsLargeLayout());
    QAction* fixed = frame->Action(action::kFixedWindowSize);
    EXPECT_FALSE(fixed->isChecked());
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
        }
    });
    fixed->trigger();
    EXPECT_TRUE(fixed->isChecked());
    EXPECT_TRUE(frame->IsLargeLayout());  // not before the next start
    ASSERT_TRUE(frame->close());
    frame_.reset();
    doc_.reset();

    struct Case {
        QRect work;
        bool large;
    };
    // Mode 0 now: normal whatever the work area; back to 1: large only above 1200 x 960.
    frame = &start({}, QRect(0, 0, 1920, 1080));
    EXPECT_FALSE(frame->IsLargeLayout());
    EXPECT_EQ(frame->MainDisplayPane()->size(), QSize(686, 512));
    doc_->m_WindowSizeMode = 1;
    ASSERT_TRUE(frame->close());
    frame_.reset();
    doc_.reset();
    const Case cases[] = {{QRect(0, 0, 1920, 1080), true},
                          {QRect(0, 0, 1280, 960), false},
                          {QRect(0, 0, 1200, 1024), false}};
    for (const Case& c : cases) {
        frame = &start({}, c.work);
        EXPECT_EQ(frame->IsLargeLayout(), c.large) << c.work.width() << "x" << c.work.height();
        frame_.reset();
        doc_.reset();
    }
}

// An error names the file, the reason and what to do after the system's own text.
TEST_F(FirstHourOnFrameTest, LoadErrorsNameTheFileAndTheReason) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    std::string jpeg(400, '\0');
    jpeg[0] = static_cast<char>(0xFF);
    jpeg[1] = static_cast<char>(0xD8);
    jpeg[2] = static_cast<char>(0xFF);
    writeFile("img/cut.jpg", jpeg);
    const std::string path = this->path("img/cut.jpg");
    frame.chooseOpenPath = [&](const QString&) { return QString::fromStdString(path); };
    frame.Action(action::kOpen)->trigger();
    ASSERT_EQ(presenter_.errorTexts.size(), 1u);
    const std::string& text = presenter_.errorTexts[0];
    EXPECT_EQ(text.rfind("Image loading unsuccessful \u2014 " + path + ": ", 0), 0u) << text;
    EXPECT_NE(text.find("Check the file, or open another one."), std::string::npos) << text;
    EXPECT_EQ(presenter_.errors[0].first, 120);
}

TEST_F(FirstHourOnFrameTest, DialogsOfferWhatTheUserLooksFor) {
    writeProgramIni();
    CMainFrame& frame = start();
    // Open starts on every picture the program reads; each filter names its patterns once.
    CKroFileDialog open(CKroFileDialog::Mode::Open, QStringLiteral("jpg"),
                        QString::fromLatin1(CKroFileDialog::kOpenImageFilter), false, 0);
    EXPECT_TRUE(open.selectedNameFilter().startsWith(QStringLiteral("All Files (")));
    EXPECT_TRUE(open.selectedNameFilter().contains(QStringLiteral("*.png")));
    EXPECT_EQ(open.nameFilters().first(), QStringLiteral("Jpeg Files (*.jpg *.jpeg)"));
    for (const QString& filter : open.nameFilters()) {
        EXPECT_EQ(filter.count(QLatin1Char('(')), 1) << filter.toStdString();
    }
    // Saving into the thumbnail folder is refused.
    CKroFileDialog save(CKroFileDialog::Mode::Save, QStringLiteral("jpg"),
                        QString::fromLatin1(CKroFileDialog::kImageFilter), false, 0);
    QStringList warnings;
    save.warn = [&](const QString& text, const QString&) { warnings << text; };
    save.askJpegQuality = [](int) { return std::optional<int>(0); };
    std::filesystem::create_directories(dir_ / "img" / "s");
    EXPECT_FALSE(save.acceptName(QString::fromStdString(path("img/s/a.jpg"))));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("thumbnails")));

    // Save As proposes the name of the picture on screen; a shot never saved has none.
    FileCommands& files = *frame.Files();
    EXPECT_TRUE(files.ProposedName().isEmpty());
    writeFile("img/seen.jpg", "");
    doc_->SetLoadPath(path("img/seen.jpg"));
    doc_->SetImageState(static_cast<int>(ImageState::Loaded));
    EXPECT_EQ(files.ProposedName(), QStringLiteral("seen.jpg"));
}

// A PNG picture opens like the others; as it is not written, Save goes to Save As with the
// picture's name and the extension of the format chosen there.
TEST_F(FirstHourOnFrameTest, APngPictureOpensAndIsSavedInAWrittenFormat) {
    writeProgramIni();
    CMainFrame& frame = start();
    testing_support::PngLayout layout{6, 4, 16, 2, std::vector<std::uint8_t>(6 * 4 * 6, 0x80)};
    const std::vector<std::uint8_t> png = testing_support::pngBytes(layout);
    writeFile("img/scan.png", std::string(png.begin(), png.end()));
    const std::string path = this->path("img/scan.png");

    CKroFileDialog open(CKroFileDialog::Mode::Open, QStringLiteral("jpg"),
                        QString::fromLatin1(CKroFileDialog::kOpenImageFilter), false, 0);
    ASSERT_TRUE(open.acceptName(QString::fromStdString(path)));
    EXPECT_EQ(open.imageType(), CKroFileDialog::kPngImageType);

    frame.chooseOpenPath = [&](const QString&) { return QString::fromStdString(path); };
    frame.Action(action::kOpen)->trigger();
    ASSERT_TRUE(presenter_.errors.empty());
    EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded);
    const Image still = frame.Buffers().GetCurrentStill();
    ASSERT_EQ(still.width(), 6);
    EXPECT_EQ(still.row(0)[0], 0x80);

    FileCommands& files = *frame.Files();
    EXPECT_EQ(files.ProposedName(), QStringLiteral("scan"));
    int overwriteAsked = 0;
    files.askOverwrite = [&](const QString&) {
        ++overwriteAsked;
        return FileCommands::Overwrite::Cancel;
    };
    int saveAsShown = 0;
    files.chooseSaveAs = [&](int, int, const QString&) {
        ++saveAsShown;
        return std::optional<FileCommands::SaveAsChoice>();
    };
    EXPECT_EQ(files.Save(), 0);
    EXPECT_EQ(saveAsShown, 1);
    EXPECT_EQ(overwriteAsked, 0);  // the PNG itself is never offered for overwriting
}

TEST_F(FirstHourOnFrameTest, LabelsTipsAndTheEmptyPaneReadAsMeant) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    CKroMainControlView* panel = frame.ControlPanel();
    ASSERT_NE(panel, nullptr);
    for (QWidget* control : {static_cast<QWidget*>(panel->exposureEdit()),
                             static_cast<QWidget*>(panel->stepDownButton()),
                             static_cast<QWidget*>(panel->stepUpButton())}) {
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
    }
    // The compensation box and the focus bar (with its peak mark) say what they are.
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QSpinBox*>(child) != nullptr ||
            qobject_cast<CMonitorBar*>(child) != nullptr) {
            EXPECT_FALSE(child->toolTip().isEmpty()) << child->metaObject()->className();
        }
    }
    // The focus value has no leading zeros.
    const QString focus = panel->focusText();
    EXPECT_FALSE(focus.size() > 1 && focus.startsWith(QLatin1Char('0'))) << focus.toStdString();

    // Menu texts show no literal mnemonics.
    for (QAction* action : frame.findChildren<QAction*>()) {
        EXPECT_FALSE(action->text().contains(QStringLiteral("(&"))) << action->text().toStdString();
    }
    EXPECT_EQ(frame.Action(action::kAbout)->text(), QStringLiteral("&About..."));
    CUserToolsDlg tools(UserToolList{}, &frame);
    for (QLabel* label : tools.findChildren<QLabel*>()) {
        if (label->text().contains(QLatin1Char('&'))) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }

    // The empty still pane says how to get a picture.
    const QImage empty = frame.MainDisplayPane()->grab().toImage();
    const QRgb corner = empty.pixel(2, 2);
    int marked = 0;
    for (int y = 0; y < empty.height(); y += 2) {
        for (int x = 0; x < empty.width(); x += 2) {
            marked += empty.pixel(x, y) != corner ? 1 : 0;
        }
    }
    EXPECT_GT(marked, 20);
    EXPECT_FALSE(DisplayPane::emptyHint().isEmpty());
}

}  // namespace
}  // namespace lumo
