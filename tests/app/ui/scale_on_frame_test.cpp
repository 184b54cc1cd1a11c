/*
 * Tests the scale bar on the running main frame. It covers calibrating through the scale dialog,
 * the bar on the live and still panes, dragging the bar to a new place, and saving a TIFF that has
 * the bar burnt in while the picture in memory stays unchanged. It also covers measuring a
 * calibration from a line drawn on the shot and keeping the scale dialog and the annotation
 * palette from being open together. The fixture finds dialog widgets by object name, types into
 * them as a user would and maps picture coordinates to pane positions for mouse events.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "annotation/ui/scale_dialog.h"
#include "app/ui/frame_fixture.h"
#include "app/ui/frame_scale.h"
#include "imaging/image_file.h"
#include "output/ui/measuring_line_overlay.h"
#include "output/ui/scale_bar_overlay.h"

namespace lumo {
namespace {

class ScaleOnFrameTest : public FrameFixture {
protected:
    // Quick shots, the still on the left pane and live on the right.
    CMainFrame& startQuick() {
        writeProgramIni("FineMode=0\n");
        CMainFrame& frame = start();
        EXPECT_TRUE(waitForLiveFrames(frame, 1));
        return frame;
    }
    CKroScaleDialog* openDialog(CMainFrame& frame) {
        // The pointer is read right after the trigger, so the tests rely on the action creating
        // the dialog synchronously.
        frame.Action(action::kScale)->trigger();
        CKroScaleDialog* dialog = frame.Scale()->dialog();
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            // Sends dialog messages into messages_ instead of a message box, so nothing modal
            // blocks the test and tests can expect the list to stay empty.
            dialog->showMessage = [this](const QString& text, const QString&) {
                messages_.push_back(text.toStdString());
            };
            dialog->activateWindow();
            // Waits for activation so the clicks and keystrokes that follow reach the dialog.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            // Every dialog the helper returns has had its details button clicked once before any
            // field is used.
            QTest::mouseClick(child<QPushButton>(dialog, "details"), Qt::LeftButton);
        }
        return dialog;
    }
    template <typename T>
    static T* child(QWidget* parent, const char* name) {
        // findChild searches all descendants by object name and returns null when no child matches
        // both the type and the name.
        return parent->findChild<T*>(QString::fromLatin1(name));
    }
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        // Selecting everything first makes the typed text replace the old value, and Return
        // commits it the way a user would.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A radio button takes clicks on its mark and text only.
    static void clickMark(QAbstractButton* radio) {
        // x = 6 hits the mark at the left edge and the middle of the height, which always lands
        // inside the clickable area.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    static QPoint onPane(DisplayPane& pane, QPointF picture) {
        // Rounds the mapped point to the nearest pane pixel, e.g. 100.5 becomes 101.
        const ViewPointF p = pane.view().geometry().imageToPane({picture.x(), picture.y()});
        return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }

    std::vector<std::string> messages_;
};

// Pixels of a picture that differ from another of the same size, and their bounding box.
struct Difference {
    int count = 0;
    QRect box;
};
// Compares three bytes per pixel and assumes b is at least as large as a. The box grows by union
// from an empty QRect: differences at (2,3) and (5,1) give QRect(2,1,4,3).
Difference differenceOf(const Image& a, const Image& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (std::memcmp(a.row(y) + x * 3, b.row(y) + x * 3, 3) != 0) {
                ++d.count;
                d.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return d;
}

// Calibrates by the first method, then follows the bar from live view to the still and into a
// saved file that is opened again.
TEST_F(ScaleOnFrameTest, CalibratedBarOnLiveAndStillBurntIntoTheSavedCopyOnly) {
    CMainFrame& frame = startQuick();
    CKroScaleDialog* dialog = openDialog(frame);
    ASSERT_NE(dialog, nullptr);
    // Optical 10 x 1 with a 10 um bar, shown on live and on captured pictures.
    clickMark(child<QAbstractButton>(dialog, "method0"));
    type(child<QComboBox>(dialog, "objective")->lineEdit(), "10");
    type(child<QLineEdit>(dialog, "barLength"), "10");
    child<QCheckBox>(dialog, "onLive")->setChecked(true);
    child<QCheckBox>(dialog, "onCaptured")->setChecked(true);
    EXPECT_EQ(child<QLabel>(dialog, "pixelFine")->text(), "0.22");
    QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty());
    // The dialog closes after the click returns, so the test waits for dialog() to become null
    // before reading the stored scale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Scale()->dialog() == nullptr; }));
    EXPECT_EQ(doc_->Scale(doc_->m_ScaleSelect).barPixels, 47);

    // Live: a = 4 on the live frame, drawn on the pane.
    ASSERT_TRUE(waitForLiveFrames(frame, 2));
    ScaleBarOverlay& live = frame.Scale()->bar(false);
    ASSERT_TRUE(live.shown());
    EXPECT_EQ(live.geometry().halfLength, 4);
    EXPECT_EQ(live.geometry().labelHeight, 9);

    // The shot: a Quick still, a = 8.
    ASSERT_EQ(capture(frame, false), 1);
    // The still bar appears only after the shot is shown, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Scale()->stillBar().shown(); }));
    ScaleBarOverlay& still = frame.Scale()->stillBar();
    EXPECT_EQ(still.geometry().halfLength, 8);

    // Drag it somewhere else: the calibration keeps the new place.
    DisplayPane& pane = *frame.MainDisplayPane();
    const QPointF from = still.centre();
    // Drags by (300, -200) picture pixels; the tolerance of 3 absorbs rounding on the way through
    // pane coordinates and back.
    QTest::mousePress(&pane, Qt::LeftButton, {}, onPane(pane, from));
    QTest::mouseMove(&pane, onPane(pane, from + QPointF(300, -200)));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, onPane(pane, from + QPointF(300, -200)));
    EXPECT_NEAR(still.centre().x(), from.x() + 300, 3);
    EXPECT_NEAR(still.centre().y(), from.y() - 200, 3);
    // The stored position is the dragged centre truncated to an int, which shows the drag was
    // written back to the calibration.
    EXPECT_EQ(doc_->Scale(doc_->m_ScaleSelect).positionX, static_cast<int>(still.centre().x()));

    // Saved as TIFF with the scale bar chosen: burnt into the file, not into the picture.
    const Image before = frame.Buffers().GetCurrentStill().clone();
    bool offered = false;
    // Records whether the scale bar was offered without annotations and answers with a fixed
    // choice in place of the user.
    frame.Files()->askOverlays = [&](bool annotations, bool scaleBar) {
        offered = scaleBar && !annotations;
        return 2;
    };
    const std::string saved = path("img/bar.tif");
    frame.Files()->chooseSaveAs = [&](int, int, const QString&) {
        return std::optional<FileCommands::SaveAsChoice>(
            FileCommands::SaveAsChoice{QString::fromStdString(saved), 2, 0});
    };
    ASSERT_EQ(frame.Files()->SaveAs(), 1);
    ASSERT_TRUE(waitUntilIdle(frame));
    EXPECT_TRUE(offered);
    EXPECT_TRUE(presenter_.errors.empty());
    const DecodeResult file = loadImageFile(saved);
    ASSERT_TRUE(file.ok());
    const Image after = frame.Buffers().GetCurrentStill();
    // No pixel of the picture in memory changed; the bar exists only in the file.
    EXPECT_EQ(differenceOf(before, after).count, 0);
    const Difference burnt = differenceOf(before, file.image);
    // Over 100 changed pixels in a box narrower than 60 that contains the dragged centre: the bar
    // was drawn where it was moved to.
    EXPECT_GT(burnt.count, 100);
    EXPECT_TRUE(burnt.box.contains(still.centre().toPoint()))
        << burnt.box.x() << "," << burnt.box.y();
    EXPECT_LT(burnt.box.width(), 60);
    // The file carries the calibration for other programs (Quick pixels: 0.645 um).
    std::ifstream in(saved, std::ios::binary);
    // Reads the whole file so the calibration text can be found wherever it was written.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("ImageJ=1.11a\nunit=um\n"), std::string::npos);

    // Opened again, the picture shows its bar at its own pixel size, as the shot did.
    frame.chooseOpenPath = [&](const QString&) { return QString::fromStdString(saved); };
    frame.Action(action::kOpen)->trigger();
    ASSERT_TRUE(waitUntilIdle(frame));
    ASSERT_EQ(doc_->GetImageState(), ImageState::Loaded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Scale()->stillBar().shown(); }));
    // The reopened picture's bar has the same half length as the shot's, so the calibration came
    // back from the file.
    EXPECT_EQ(frame.Scale()->stillBar().geometry().halfLength, 8);
}

TEST_F(ScaleOnFrameTest, MeasuredCalibrationFromALineDrawnOnTheShot) {
    CMainFrame& frame = startQuick();
    ASSERT_EQ(capture(frame, false), 1);
    CKroScaleDialog* dialog = openDialog(frame);
    ASSERT_NE(dialog, nullptr);
    clickMark(child<QAbstractButton>(dialog, "method1"));
    type(child<QLineEdit>(dialog, "measuredLength"), "100");
    // Measuring mode makes the next drag on the main pane draw the measuring line.
    QTest::mouseClick(child<QPushButton>(dialog, "measure"), Qt::LeftButton);
    ASSERT_TRUE(dialog->isMeasuring());

    // A 300-pixel line on the Quick still covers 900 Fine pixels.
    DisplayPane& pane = *frame.MainDisplayPane();
    QTest::mousePress(&pane, Qt::LeftButton, {}, onPane(pane, {100, 500}));
    QTest::mouseMove(&pane, onPane(pane, {250, 500}));
    QTest::mouseMove(&pane, onPane(pane, {400, 500}));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, onPane(pane, {400, 500}));
    const auto line = frame.Scale()->measuringLine(true).line();
    ASSERT_TRUE(line.has_value());
    const double length =
        std::hypot(line->second.x() - line->first.x(), line->second.y() - line->first.y());
    EXPECT_NEAR(length, 300, 4);  // pane pixels are about 2 picture pixels

    QTest::mouseClick(child<QPushButton>(dialog, "measureOk"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isMeasuring());
    EXPECT_FALSE(frame.Scale()->measuringLine(true).line().has_value());
    EXPECT_EQ(dialog->editor().record().measuredPixels,
              static_cast<int>(std::floor(3 * length + 0.5)));
    EXPECT_TRUE(messages_.empty());
    QTest::mouseClick(child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    // Method 1 is stored only after OK, matching the method1 button clicked at the start.
    EXPECT_EQ(doc_->Scale(doc_->m_ScaleSelect).method, 1);
}

TEST_F(ScaleOnFrameTest, ScaleDialogAndAnnotationPaletteExcludeEachOther) {
    CMainFrame& frame = startQuick();
    std::vector<std::string> cautions;
    // Collects captions and texts, so the refusal is checked without a message box.
    frame.Scale()->showCaution = [&](const std::string& text, const std::string& caption) {
        cautions.push_back(caption + ": " + text);
    };
    // The palette is marked open only around the first trigger, so the second trigger finds it
    // closed and opens the dialog.
    doc_->m_toolWindows.setPaletteOpen(true);
    frame.Action(action::kScaleTool)->trigger();
    doc_->m_toolWindows.setPaletteOpen(false);
    EXPECT_EQ(frame.Scale()->dialog(), nullptr);
    ASSERT_EQ(cautions.size(), 1u);
    EXPECT_EQ(cautions[0], "LUMO-1 Caution: Please close annotation tool.");

    frame.Action(action::kScaleTool)->trigger();
    CKroScaleDialog* dialog = frame.Scale()->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(doc_->m_toolWindows.scaleDialogOpen());
    // A second open request returns the dialog already showing instead of making another.
    frame.Action(action::kScale)->trigger();  // already open: the same dialog
    EXPECT_EQ(frame.Scale()->dialog(), dialog);
    // Cancelling clears the open flag, which lets the annotation palette open again.
    dialog->cancel();
    EXPECT_FALSE(doc_->m_toolWindows.scaleDialogOpen());
}

}  // namespace
}  // namespace lumo
