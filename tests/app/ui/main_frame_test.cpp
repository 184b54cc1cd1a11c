/*
 * Drives the main window end to end on the camera simulator through the shared frame fixture. Most
 * tests write a program INI, start the frame, wait for live frames, and then act through actions,
 * panel buttons or replaceable hooks such as chooseSaveAs, askOverwrite and chooseOpenPath. They
 * check the document, the panes and the presenter's recorded errors and messages. Simulator faults
 * are set with sim::configure before the call they are meant to hit. The last few tests need no
 * frame: the user tools dialog, the clock and about texts, and the conversion between Image and
 * QImage.
 */
#include "app/ui/main_frame.h"

#include "app/ui/frame_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/ui/control_panel.h"
#include "app/ui/file_commands.h"
#include "app/ui/user_tools_dialog.h"
#include "document/kro_doc.h"
#include "imaging/ui/qimage_convert.h"
#include "lumo_version.h"
#include "output/display_output.h"
#include "output/ui/display_pane.h"
#include "senslink/sim_control.h"
#include "support/picture_compare.h"

namespace lumo {
namespace {

using MainFrameTest = FrameFixture;

TEST_F(MainFrameTest, StartsOnTheSimulatorShowsTheSpecimenLiveAndWritesTheIniAtClose) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(frame.IsInitialised());
    ASSERT_TRUE(frame.IsCameraReady());
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_EQ(frame.MainDisplayPane()->size(), QSize(935, 698));  // large layout on 1280 x 1024
    EXPECT_EQ(frame.SubDisplayPane()->size(), QSize(343, 424));
    // LiveWindowLeft 0: live on the right-hand pane.
    EXPECT_EQ(frame.LivePane(), frame.SubDisplayPane());
    ASSERT_TRUE(waitForLiveFrames(frame, 3));
    // The first pass enabled the window, which starts disabled.
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    EXPECT_TRUE(frame.Action(action::kLiveOn)->isChecked());

    // The specimen is on screen: many distinct colours in the live pane.
    const QImage shot = frame.LivePane()->grab().toImage();
    // Sampling every seventh pixel each way keeps the set small. More than 100 distinct colours
    // tells a drawn specimen from a blank or single-colour pane without needing a reference
    // picture.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7) {
        for (int x = 0; x < shot.width(); x += 7) {
            colours.insert(shot.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_TRUE(presenter_.errors.empty());

    // Live off keeps the picture; live on again delivers frames again.
    frame.Action(action::kLiveOn)->trigger();
    EXPECT_FALSE(frame.IsLiveRunning());
    EXPECT_FALSE(frame.Action(action::kLiveOn)->isChecked());
    EXPECT_FALSE(
        frame.Action(action::kLiveButton)->isChecked());  // Live shows pressed while it runs
    frame.Action(action::kLiveOn)->trigger();
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(waitForLiveFrames(frame, 2));

    // The setting is written straight into the document, not through a control, so the check below
    // shows the close-time write takes the document's current values.
    doc_->m_AutoPrint = 1;  // a setting changed in the session reaches the INI at close
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.IsLiveRunning());
    // The file is read straight after close returns true, so the INI has already been written by
    // then.
    const std::string ini = readFile("Lumo1c.ini");
    EXPECT_NE(ini.find("[SYSTEM]"), std::string::npos);
    EXPECT_NE(ini.find("[CAMERA]"), std::string::npos);
    EXPECT_NE(ini.find("AutoPrint=1"), std::string::npos);
}

TEST_F(MainFrameTest, CommandLinePicksTheIniAndTheSettingFile) {
    writeProgramIni();
    // other.ini has USER and SYSTEM sections, while setup.kro has only USER. The checks below tell
    // the sources apart: AutoSave comes from the /c file and ScaleOnLive from the SYSTEM section
    // of the /i file.
    writeFile("other.ini", "[USER]\nSaveFolder=" + path("img") +
                               "\nExposureTime=160\nLiveWindowLeft=1\n[SYSTEM]\nScaleOnLive=1\n");
    writeFile("setup.kro", "[USER]\nAutoSave=1\nLiveWindowLeft=1\n");
    // The setting file is named without its .kro extension, yet its AutoSave=1 is taken.
    CMainFrame& frame = start({"/i", path("other.ini"), "/c", "setup"});
    EXPECT_EQ(doc_->m_AutoSave, 1u);     // from the setting file
    EXPECT_EQ(doc_->m_ScaleOnLive, 1u);  // SYSTEM from the /i file
    EXPECT_EQ(frame.LivePane(), frame.MainDisplayPane());
    ASSERT_TRUE(waitForLiveFrames(frame, 2));
    doc_->m_AutoPrint = 1;
    EXPECT_TRUE(frame.close());
    // At close, the INI named by /i gets the session's change and the default Lumo1c.ini does not.
    EXPECT_NE(readFile("other.ini").find("AutoPrint=1"), std::string::npos);
    EXPECT_EQ(readFile("Lumo1c.ini").find("AutoPrint=1"), std::string::npos);
}

TEST_F(MainFrameTest, SwappingThePanesMovesLiveAndKeepsItRunning) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 2));
    // Triggering kDisplayRight moves live from the sub pane to the main pane and sets
    // m_LiveWindowLeft to 1. The action itself ends unchecked, and live keeps running through the
    // move.
    frame.Action(action::kDisplayRight)->trigger();
    EXPECT_EQ(doc_->m_LiveWindowLeft, 1u);
    EXPECT_EQ(frame.LivePane(), frame.MainDisplayPane());
    EXPECT_TRUE(frame.Action(action::kDisplayRight)->isChecked() == false);
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(waitForLiveFrames(frame, 2));
}

TEST_F(MainFrameTest, CaptureShowsTheShotAndAFailedTimeLapseShotLeavesNoFlagSet) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.StopLive();
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);  // Quick 640 x 480: a short shot
    // A result of 1 means the shot succeeded, and m_lastResult records the same value.
    EXPECT_EQ(capture(frame, false), 1);
    EXPECT_EQ(doc_->m_lastResult.load(), 1u);
    EXPECT_FALSE(frame.Buffers().GetCurrentStill().isNull());

    // A shutter failure in a time-lapse run: the answer is 0 and the next capture is not
    // refused as busy.
    sim::Settings failing = sim::currentSettings();
    // FailAtStart with shutterFaultShots 1 fails a single shot. The time-lapse capture (true)
    // answers 0, and the plain capture right after it succeeds, which shows the failure left no
    // busy state behind.
    failing.shutterFault = sim::ShutterFault::FailAtStart;
    failing.shutterFaultShots = 1;
    sim::configure(failing);
    EXPECT_EQ(capture(frame, true), 0);
    EXPECT_EQ(capture(frame, false), 1);
    EXPECT_EQ(doc_->m_lastResult.load(), 1u);
}

TEST_F(MainFrameTest, AutoSavedShotsGetTheirOwnFilesAndSaveAsWritesTheChosenOne) {
    // With prefix Img_ and body $###, the shots are numbered Img_001 and Img_002 as checked below.
    // FileFormat=0 gives .jpg files, and the thumbnails go under img/s with a trailing j on the
    // name.
    writeProgramIni("AutoSave=1\nSavePrefix=Img_\nSaveBody=$###\nFileFormat=0\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.StopLive();
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    QAction* save = frame.Action(action::kSave);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());  // no picture yet

    // Each file holds its own shot (JPEG: within a few units of it on average).
    ASSERT_EQ(capture(frame, false), 1);
    // The clones keep each shot as it was, so the comparisons still hold after later captures
    // change the current still.
    const Image first = frame.Buffers().GetCurrentStill().clone();
    ASSERT_EQ(capture(frame, false), 1);
    const Image second = frame.Buffers().GetCurrentStill().clone();
    EXPECT_TRUE(presenter_.errors.empty());
    // A mean difference of up to 3.0 allows for JPEG loss. The bitmap written by Save As below
    // must match exactly (0.0).
    EXPECT_LE(test::meanDifference(test::decodedFile(path("img/Img_001.jpg")), first), 3.0);
    EXPECT_LE(test::meanDifference(test::decodedFile(path("img/Img_002.jpg")), second), 3.0);
    const Image thumbnail = test::decodedFile(path("img/s/Img_002j.jpg"));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_LT(thumbnail.width(), second.width());
    EXPECT_EQ(doc_->GetImageState(), ImageState::CapturedSaved);
    QTest::qWait(0);  // queued caption updates
    EXPECT_TRUE(save->isEnabled());

    // Save As writes the file chosen in the dialog, in the format chosen there.
    FileCommands& files = *frame.Files();
    const std::string chosen = path("img/chosen.bmp");
    // This stands in for the dialog. Format index 1 in the choice yields a bitmap, which the
    // document then records as m_SaveFormat 6, so the dialog index and the stored format number
    // differ.
    files.chooseSaveAs = [&](int, int, const QString&) {
        return std::optional<FileCommands::SaveAsChoice>(
            FileCommands::SaveAsChoice{QString::fromStdString(chosen), 1, 0});
    };
    EXPECT_EQ(files.SaveAs(), 1);
    // Waiting for idle lets the save operation end before the file is read back and compared.
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_EQ(test::meanDifference(test::decodedFile(chosen), second), 0.0);  // a bitmap
    EXPECT_EQ(doc_->GetSavePath(), chosen);
    EXPECT_EQ(doc_->m_SaveFormat, 6);

    // Save of that file asks first; Cancel leaves it alone.
    const auto written = std::filesystem::last_write_time(chosen);
    int asked = 0;
    // Answering Cancel and counting the calls checks that Save asks exactly once before
    // overwriting a file that exists.
    files.askOverwrite = [&](const QString&) {
        ++asked;
        return FileCommands::Overwrite::Cancel;
    };
    EXPECT_EQ(files.Save(), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(std::filesystem::last_write_time(chosen), written);
    EXPECT_TRUE(presenter_.errors.empty());
}

TEST_F(MainFrameTest, ExposureButtonPutsTheShotIntoTheStillPaneAndLiveResumes) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_NE(frame.ControlPanel(), nullptr);
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    // Unlike capture(), clicking the panel's exposure button leaves live running afterwards. The
    // still is 640 wide because of the resolution set just above, and its state is Captured, not
    // CapturedSaved.
    QTest::mouseClick(frame.ControlPanel()->exposureButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(presenter_.errors.empty());
    const Image still = frame.Buffers().GetCurrentStill();
    ASSERT_FALSE(still.isNull());
    EXPECT_EQ(still.width(), 640);
    EXPECT_EQ(doc_->GetImageState(), ImageState::Captured);
    // The still pane (the main one, live is on the right) shows the specimen.
    const QImage shot = frame.MainDisplayPane()->grab().toImage();
    std::set<QRgb> colours;
    // The same colour-count check as the live pane, sampling every ninth pixel of the still pane.
    for (int y = 0; y < shot.height(); y += 9) {
        for (int x = 0; x < shot.width(); x += 9) {
            colours.insert(shot.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(frame.isEnabled());
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    EXPECT_TRUE(waitForLiveFrames(frame, 2));
}

TEST_F(MainFrameTest, OpenCommandLoadsTheChosenPictureWithItsCaptureTexts) {
    writeProgramIni("AutoSave=1\nSavePrefix=Img_\nSaveBody=$###\nFileFormat=4\n");
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.StopLive();
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    ASSERT_EQ(capture(frame, false), 1);
    const std::string saved = path("img/Img_001.tif");
    ASSERT_TRUE(std::filesystem::exists(saved));
    const Image shot = frame.Buffers().GetCurrentStill().clone();
    const std::string modeText = doc_->Picture().Texts().modeText;

    QString offered;
    // An empty path from the hook acts as Cancel, so the state stays CapturedSaved. The folder
    // offered is the save folder with its trailing separator.
    frame.chooseOpenPath = [&](const QString& folder) {
        offered = folder;
        return QString();  // Cancel changes nothing
    };
    frame.Action(action::kOpen)->trigger();
    EXPECT_EQ(offered.toStdString(), path("img/"));
    EXPECT_EQ(doc_->GetImageState(), ImageState::CapturedSaved);

    frame.chooseOpenPath = [&](const QString&) { return QString::fromStdString(saved); };
    frame.Action(action::kOpen)->trigger();
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded);
    const Image opened = frame.Buffers().GetCurrentStill();
    ASSERT_EQ(opened.width(), shot.width());
    ASSERT_EQ(opened.height(), shot.height());
    // Only the first row is compared, at 3 bytes per pixel, which is enough to show the TIFF
    // reloads the shot unchanged. The modeText check shows the capture texts travel with the file.
    EXPECT_EQ(0,
              std::memcmp(opened.row(0), shot.row(0), static_cast<std::size_t>(shot.width()) * 3));
    EXPECT_EQ(doc_->Picture().Texts().modeText, modeText);

    // A file that is not a picture is reported, and the picture on screen stays.
    writeFile("img/broken.jpg", "not a picture");
    frame.chooseOpenPath = [&](const QString&) {
        return QString::fromStdString(path("img/broken.jpg"));
    };
    frame.Action(action::kOpen)->trigger();
    ASSERT_EQ(presenter_.errors.size(), 1u);
    // Errors are recorded as (code, detail) pairs, and a file that is no picture reports code 120.
    EXPECT_EQ(presenter_.errors[0].first, 120);
    // Pictures handed over from the desktop: the first that exists opens; none found is said.
    ASSERT_EQ(capture(frame, false), 1);  // a new unsaved shot is not in the way: auto-save
    const QString missing = QString::fromStdString(path("img/gone.tif"));
    // OpenFiles skips the missing path and opens the saved one. Given only missing paths, it posts
    // a message holding "cannot be found: " and the path.
    frame.OpenFiles({missing, QString::fromStdString(saved)});
    EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded);
    EXPECT_EQ(doc_->Picture().Texts().modeText, modeText);
    frame.OpenFiles({missing});
    ASSERT_EQ(presenter_.messages.size(), 1u);
    EXPECT_NE(presenter_.messages[0].find("cannot be found: " + missing.toStdString()),
              std::string::npos);
}

TEST_F(MainFrameTest, SwitchingShadingOnBuildsItsTablesAndLiveResumes) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_NE(frame.ControlPanel(), nullptr);
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    EXPECT_FALSE(frame.ShadingProcess().TablesExist());
    // The level is set before shading is switched on, so the tables are built for level 60.
    // Switching shading on starts an operation, hence the wait for idle.
    frame.ControlPanel()->ApplyShadingLevel(60);
    frame.ControlPanel()->ApplyShading(1);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(frame.ShadingProcess().TablesExist());
    EXPECT_TRUE(presenter_.errors.empty());
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(waitForLiveFrames(frame, 2));
    // Switching shading off drops the tables at once, without waiting for an operation.
    frame.ControlPanel()->ApplyShading(0);
    EXPECT_FALSE(frame.ShadingProcess().TablesExist());
}

TEST_F(MainFrameTest, ColourAndShadingFromTheIniAreInForceFromTheFirstFrame) {
    writeProgramIni(
        "RGBOption=1\nRGBLive=1\nRGBRed=0\nRGBGreen=0\nRGBBlue=-3\n"
        "ShadingOption=1\nShadingLive=1\nShadingLevel=60\n");
    CMainFrame& frame = start();
    // The colour tables follow the settings (0 raises a channel by 10), not the start tables.
    const RgbTables& tables = frame.ColourProcess().Tables();
    // Each index is the setting plus 10: red 0 and green 0 give 10, and blue -3 gives 7.
    EXPECT_EQ(tables.redIndex(), 10);
    EXPECT_EQ(tables.greenIndex(), 10);
    EXPECT_EQ(tables.blueIndex(), 7);
    // The shading tables are built before live view starts.
    EXPECT_EQ(frame.Operations().State(), OperationState::Shading);
    EXPECT_FALSE(frame.IsLiveRunning());
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(frame.ShadingProcess().TablesExist());
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(waitForLiveFrames(frame, 2));
    EXPECT_TRUE(presenter_.errors.empty());
}

TEST_F(MainFrameTest, CloseDuringAShotWaitsForTheShotToReturn) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    frame.StopLive();
    // A long exposure: the close arrives while the capture worker runs.
    ASSERT_EQ(doc_->SetExposureSeconds(10.0), 1);
    // The 10 s exposure outlasts the 50 ms timer, so close arrives inside capture's wait. The shot
    // still returns 1, and the control pane is torn down only after it has returned.
    QTimer::singleShot(50, &frame, &QWidget::close);
    EXPECT_EQ(capture(frame, false), 1);
    EXPECT_TRUE(frame.ControlPane() != nullptr);  // nothing was torn down under the shot
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 10000));
    EXPECT_EQ(frame.ControlPane(), nullptr);
    EXPECT_NE(readFile("Lumo1c.ini").find("[CAMERA]"), std::string::npos);
}

TEST_F(MainFrameTest, RefreshDuringAShotIsHeldUntilTheRouteHasEnded) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    std::vector<std::uint32_t> delivered;
    // The receiver is registered for kFileDeletion only. A Refresh issued while the capture runs
    // is held back, and it is delivered exactly once by the time the capture's end callback has
    // run.
    frame.AddRefreshReceiver(hint::kFileDeletion,
                             [&](std::uint32_t bit) { delivered.push_back(bit); });
    ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
    bool ended = false;
    frame.Capture(false, [&](int, std::exception_ptr) { ended = true; });
    ASSERT_TRUE(frame.Operations().IsWorking());
    EXPECT_FALSE(frame.IsInterfaceEnabled());
    frame.Refresh(hint::kFileDeletion, false);
    EXPECT_TRUE(delivered.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
    EXPECT_EQ(delivered, std::vector<std::uint32_t>{hint::kFileDeletion});
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(frame.IsInterfaceEnabled());
    EXPECT_TRUE(frame.IsLiveRunning());
}

TEST_F(MainFrameTest, CloseDuringEachOperationEndsItThenShutsDown) {
    // Each case begins one kind of operation on a freshly started frame and then closes the
    // window.
    struct Case {
        const char* name;
        std::function<void(CMainFrame&)> begin;
    };
    const Case cases[] = {
        {"shot",
         [&](CMainFrame& frame) {
             ASSERT_EQ(doc_->SetExposureSeconds(10.0), 1);
             frame.Capture(false, {});
         }},
        {"save",
         [&](CMainFrame& frame) {
             ASSERT_EQ(doc_->SetResolution(13, 1, 2), 1);
             ASSERT_EQ(capture(frame, false), 1);
             // The save case takes a shot first and then starts a Save As, so the close meets a
             // save under way.
             frame.Files()->chooseSaveAs = [&](int, int, const QString&) {
                 return std::optional<FileCommands::SaveAsChoice>(FileCommands::SaveAsChoice{
                     QString::fromStdString(path("img/closing.jp2")), 3, 0});
             };
             ASSERT_EQ(frame.Files()->SaveAs(), 1);
         }},
        {"balance", [&](CMainFrame& frame) { frame.Balance(true, {}); }},
        {"shading",
         [&](CMainFrame& frame) {
             doc_->m_ShadingLevel = 60;
             doc_->m_ShadingOption = 1;
             frame.RecalculateShading({});
         }},
        {"live start", [&](CMainFrame& frame) { frame.StartLive(); }},
        {"live stop", [&](CMainFrame& frame) { frame.StopLive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ / "Lumo1c.ini");
        writeProgramIni();
        CMainFrame& frame = start();
        ASSERT_TRUE(waitForLiveFrames(frame, 1));
        c.begin(frame);
        // The INI is removed after the operation begins, so finding [CAMERA] afterwards proves the
        // close wrote a new file rather than the start-up file surviving.
        std::filesystem::remove(dir_ / "Lumo1c.ini");
        frame.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 30000));
        EXPECT_FALSE(frame.Operations().IsBusy());
        EXPECT_FALSE(frame.IsLiveRunning());
        EXPECT_EQ(frame.ControlPane(), nullptr);
        EXPECT_NE(readFile("Lumo1c.ini").find("[CAMERA]"), std::string::npos);
        // Resetting frame_ and doc_ lets the next case's start() build a new frame and document.
        frame_.reset();
        doc_.reset();
    }
}

TEST_F(MainFrameTest, LiveErrorsReachTheErrorControlAndLiveStops) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    // The camera input asked for full-screen frames while the live buffer has the live size
    // fails with 110:3 at the worker's next pass.
    doc_->m_highResLive = 1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !presenter_.errors.empty(); }, 20000));
    // The error arrives as the pair (110, 3), and live then stops without any call from the test.
    // m_highResLive is cleared before StartLive so the restart does not fail the same way.
    EXPECT_EQ(presenter_.errors.front(), std::make_pair(110, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.IsLiveRunning(); }, 5000));
    // Live starts again cleanly.
    doc_->m_highResLive = 0;
    frame.StartLive();
    EXPECT_TRUE(frame.IsLiveRunning());
    EXPECT_TRUE(waitForLiveFrames(frame, 2));
}

TEST_F(MainFrameTest, UserToolsRunWithoutAShellAndReportWhatCannotStart) {
    writeProgramIni();
    CMainFrame& frame = start();
    UserToolList tools;
    // The argument string splits into two arguments without a shell: the quotes group %L, and an
    // empty %F stays as an empty argument. The last field, "%L", becomes the working directory.
    tools.add({"Viewer", "/nonexistent/viewer", "%F \"%L\"", "%L"});
    tools.add({"True", "/bin/true", "", ""});
    frame.UserTools() = tools;
    const ToolInvocation call = frame.UserToolInvocation(0);
    // No picture on screen: %F is empty; %L is the image folder without its separator.
    ASSERT_EQ(call.arguments.size(), 2u);
    EXPECT_EQ(call.arguments[0], "");
    EXPECT_EQ(call.arguments[1], path("img"));
    EXPECT_EQ(call.directory, path("img"));
    // A command that cannot start returns false and posts "Can't Execute" followed by the command
    // and its unexpanded argument string. /bin/true starts, and index 5 has no tool, so it returns
    // false.
    EXPECT_FALSE(frame.RunUserTool(0));
    ASSERT_EQ(presenter_.messages.size(), 1u);
    EXPECT_EQ(presenter_.messages[0], "Can't Execute /nonexistent/viewer %F \"%L\"");
    EXPECT_TRUE(frame.RunUserTool(1));
    EXPECT_FALSE(frame.RunUserTool(5));
}

TEST(UserToolsDialogTest, EditsAreKeptAcrossSelectionAndTheListIsCapped) {
    UserToolList tools;
    tools.add({"One", "/bin/one", "", ""});
    CUserToolsDlg dialog(tools);
    // The command edit is committed to the first tool when Add moves the selection. The new tool
    // gets the title "Tool Title", and Up then moves it to index 0 with its edited title.
    dialog.CommandEdit()->setText(QStringLiteral("/bin/first"));
    QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);  // selection moves to the new tool
    EXPECT_EQ(dialog.Tools().tools()[0].command, "/bin/first");
    EXPECT_EQ(dialog.TitleEdit()->text(), QStringLiteral("Tool Title"));
    dialog.TitleEdit()->setText(QStringLiteral("Two"));
    QTest::mouseClick(dialog.UpButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Tools().tools()[0].title, "Two");
    // Nine more adds on top of two tools reach kMaxTools, after which the list stops growing and
    // Add is disabled.
    for (int i = 0; i < 9; ++i) {
        QTest::mouseClick(dialog.AddButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.Tools().tools().size(), UserToolList::kMaxTools);
    EXPECT_FALSE(dialog.AddButton()->isEnabled());
    // Deleting until the list is empty disables Delete, and accept() keeps the empty list.
    while (!dialog.Tools().empty()) {
        QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    }
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    dialog.accept();
    EXPECT_TRUE(dialog.Tools().empty());
}

TEST(MainFrameTextTest, ClockAndAboutTexts) {
    struct Case {
        QTime time;
        const char* text;
    };
    // The cases cover the 12-hour edge cases: hour 0 shows as 12 AM, noon as 12 PM, 23 as 11 PM,
    // and single-digit hours are zero-padded.
    const Case cases[] = {{QTime(0, 5), "12:05 AM"},
                          {QTime(9, 30), "09:30 AM"},
                          {QTime(12, 0), "12:00 PM"},
                          {QTime(23, 59), "11:59 PM"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CMainFrame::ClockText(c.time), QLatin1String(c.text));
    }
    EXPECT_EQ(CMainFrame::AboutText(), QStringLiteral("Version %1").arg(QLatin1String(kVersion)));
}

TEST(QImageConvertTest, TopDownCopyOfBottomUpRows) {
    // In BGR24, byte 0 of a pixel is blue and byte 2 is red. Image row 0 becomes QImage row 0, so
    // the top row stays on top after conversion.
    Image image = Image::create(3, 2, PixelFormat::BGR24);
    image.row(0)[0] = 1;  // blue of the top-left pixel
    image.row(1)[2] = 9;  // red of the bottom-left pixel
    const QImage q = toQImage(image);
    ASSERT_EQ(q.size(), QSize(3, 2));
    EXPECT_EQ(qBlue(q.pixel(0, 0)), 1);
    EXPECT_EQ(qRed(q.pixel(0, 1)), 9);

    // Converting back restores both bytes in place, so the two conversions are inverses for this
    // format.
    const Image back = fromQImage(q);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.row(0)[0], 1);
    EXPECT_EQ(back.row(1)[2], 9);

    Image gray = Image::create(2, 2, PixelFormat::Gray8);
    gray.row(1)[1] = 200;
    // A Gray8 image becomes a Grayscale8 QImage with the same values, and an empty Image converts
    // to a null QImage.
    const QImage qg = toQImage(gray);
    EXPECT_EQ(qg.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(qg.pixel(1, 1)), 200);
    EXPECT_TRUE(toQImage(Image()).isNull());
}

}  // namespace
}  // namespace lumo
