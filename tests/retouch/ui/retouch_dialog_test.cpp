/*
 * Exercises the retouch dialog through its own widgets and actions, with no real user input. The
 * fixture builds the dialog over an empty document and a 1372 x 1024 noise picture, and replaces
 * its ask and tell hooks with recorders, so each test can script the answer to a question and read
 * back what was shown. Tests press sliders, tabs, buttons and actions, or draw on the preview.
 * They then compare the committed picture, the half-size working picture and the kinds and
 * parameters in the document's retouch list. Expected pixels come from running CKroRetouchCalc on
 * a clone of the start picture.
 */
#include "retouch/ui/retouch_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <optional>

#include "../retouch_pictures.h"
#include "document/kro_doc.h"
#include "retouch/retouch_calc.h"
#include "retouch/ui/balance_page.h"
#include "retouch/ui/color_page.h"
#include "retouch/ui/enhance_page.h"
#include "retouch/ui/retouch_preview.h"
#include "retouch/ui/size_page.h"
#include "retouch/ui/slider_field.h"

namespace lumo {
namespace {

using Question = CKroRetouchDlg::Question;
using retouch_test::noisePicture;
using retouch_test::samePixels;

// A Quick-sized picture: the preview scale is exactly 1/2.
class RetouchDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<CKroRetouchDlg>(doc_, start_);
        // The reply is read from answer_ each time a question is asked, so a test sets answer_
        // before the action that should ask.
        dialog_->setAsk([this](Question q) {
            asked_.push_back(q);
            return answer_;
        });
        dialog_->setTell([this](const QString& text) { told_.push_back(text); });
        dialog_->show();
    }
    // Coordinates are preview-widget pixels; at scale 0.5 a band from (10, 10) to (55, 55) covers
    // 90 x 90 picture pixels.
    void drawBand(QPoint from, QPoint to) {
        RetouchPreview* preview = dialog_->preview();
        QTest::mousePress(preview, Qt::LeftButton, {}, from);
        QTest::mouseMove(preview, to);
        QTest::mouseRelease(preview, Qt::LeftButton, {}, to);
    }
    void stepUp(SliderField* field) {
        QTest::keyClick(field->slider(), Qt::Key_PageUp);
        // Lets any queued work started by the slider change run before the test checks the dialog.
        QCoreApplication::processEvents();
    }
    // Kind codes of the document's retouch entries, in list order.
    std::vector<int> kinds() const {
        std::vector<int> out;
        for (const RetouchOp& op : doc_.RetouchList()) {
            out.push_back(op.kind);
        }
        return out;
    }

    CKroDoc doc_;
    // Declared before dialog_, so it is built before SetUp hands it to the dialog; 1372 x 1024 at
    // scale 0.5 gives the 686 x 512 working picture.
    Image start_ = noisePicture(1372, 1024, PixelFormat::BGR24);
    std::unique_ptr<CKroRetouchDlg> dialog_;
    std::vector<Question> asked_;
    std::vector<QString> told_;
    bool answer_ = true;
};

TEST_F(RetouchDialogTest, ASliderTrialIsAskedAboutWhenThePageIsLeft) {
    ASSERT_DOUBLE_EQ(dialog_->scale(), 0.5);
    stepUp(dialog_->enhancePage()->brightnessField());
    EXPECT_EQ(dialog_->enhancePage()->brightnessField()->field()->text(), "51");
    // One Page Up is a trial only: it is pending and shows in the working picture, but nothing is
    // committed yet.
    EXPECT_TRUE(dialog_->pending());
    EXPECT_FALSE(samePixels(dialog_->working(), noisePicture(686, 512, PixelFormat::BGR24)));

    answer_ = false;  // Cancel resets the page
    // Leaving the page with a trial pending asks ApplyUpdate; the false answer must leave the
    // committed picture, the list and the slider as they started.
    dialog_->tabs()->setCurrentIndex(CKroRetouchDlg::kColor);
    EXPECT_EQ(asked_, std::vector<Question>{Question::ApplyUpdate});
    EXPECT_TRUE(samePixels(dialog_->committed(), start_));
    EXPECT_TRUE(doc_.RetouchList().empty());
    EXPECT_EQ(dialog_->enhancePage()->brightness(), 0);

    answer_ = true;  // OK applies it
    dialog_->tabs()->setCurrentIndex(CKroRetouchDlg::kEnhance);
    stepUp(dialog_->enhancePage()->brightnessField());
    // This time the question is answered true, so leaving for the Size page commits brightness 51
    // to the full-size picture as entry kind 1.
    dialog_->tabs()->setCurrentIndex(CKroRetouchDlg::kSize);
    Image expected = start_.clone();
    CKroRetouchCalc().Brightness(&expected, 51);
    EXPECT_TRUE(samePixels(dialog_->committed(), expected));
    ASSERT_EQ(kinds(), std::vector<int>{1});
    EXPECT_EQ(doc_.RetouchList()[0].params[1], 51);
    EXPECT_EQ(doc_.RetouchList()[0].params[3], 100);  // gamma x 100
    EXPECT_FALSE(dialog_->pending());
}

TEST_F(RetouchDialogTest, FieldsLimitWhatIsTypedAndIgnorePartialNumbers) {
    QLineEdit* hue = dialog_->colorPage()->hueField()->field();
    hue->clear();
    QTest::keyClicks(hue, "200");
    // Typing past the limit clamps the text itself: 200 becomes the hue maximum 180.
    EXPECT_EQ(hue->text(), "180");
    EXPECT_EQ(dialog_->colorPage()->hue(), 180);
    hue->clear();
    QTest::keyClicks(hue, "-");
    // A lone minus sign stays in the field as text but is not a number, so the page keeps its last
    // value of 180.
    EXPECT_EQ(hue->text(), "-");
    EXPECT_EQ(dialog_->colorPage()->hue(), 180);
    QLineEdit* gamma = dialog_->enhancePage()->gammaField()->field();
    // Gamma shows with two decimals and a leading space; typing 1.5 reads back as 150 because
    // gamma is kept times 100.
    EXPECT_EQ(gamma->text(), " 1.00");
    gamma->clear();
    QTest::keyClicks(gamma, "1.5");
    EXPECT_EQ(dialog_->enhancePage()->gammaTimes100(), 150);
}

TEST_F(RetouchDialogTest, ColorApplyWithNeutralValuesStillAddsItsEntry) {
    dialog_->tabs()->setCurrentIndex(CKroRetouchDlg::kColor);
    QTest::mouseClick(dialog_->colorPage()->applyButton(), Qt::LeftButton);
    // Apply adds a kind 2 entry even when it changes no pixel.
    EXPECT_EQ(kinds(), std::vector<int>{2});
    EXPECT_TRUE(samePixels(dialog_->committed(), start_));
}

TEST_F(RetouchDialogTest, CropsNeedOneSideOfAHundredPixelsAndShowTheirSize) {
    drawBand({10, 10}, {55, 55});  // 90 x 90 picture pixels
    dialog_->action("crop")->trigger();
    // Both sides are under 100 picture pixels, so the crop is refused with one message and nothing
    // pending.
    EXPECT_FALSE(dialog_->pendingCrop().has_value());
    EXPECT_EQ(told_, std::vector<QString>{"crop area too small"});

    drawBand({10, 10}, {85, 20});  // 150 x 20
    dialog_->action("crop")->trigger();
    ASSERT_TRUE(dialog_->pendingCrop().has_value());
    // 150 x 20 passes because one side reaches 100. The size column is width x height x 3 bytes
    // over 1048576, so 150 x 20 gives 9000 bytes, shown as 0.01MB.
    EXPECT_EQ(dialog_->sizePage()->newLabel()->text(), "   150 x     20     0.01MB");
    // The view rectangle is the band in preview pixels as x, y, width, height: 75 wide and 10 high
    // starting at (10, 10).
    EXPECT_EQ(dialog_->preview()->viewRect(), (PreviewRect{10, 10, 75, 10}));
    // Presses outside the crop start nothing.
    QTest::mousePress(dialog_->preview(), Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseRelease(dialog_->preview(), Qt::LeftButton, {}, QPoint(200, 200));
    dialog_->action("crop")->trigger();
    // Still one message: no new band was drawn, and the pending crop is not yet committed to the
    // list.
    EXPECT_EQ(told_.size(), 1u);
    EXPECT_TRUE(doc_.RetouchList().empty());
}

TEST_F(RetouchDialogTest, OkCommitsTheCropThenTheSizeChoice) {
    drawBand({100, 50}, {300, 250});  // picture 200..600 x 100..500
    dialog_->action("crop")->trigger();
    dialog_->tabs()->setCurrentIndex(CKroRetouchDlg::kSize);
    dialog_->sizePage()->combo()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to make the page
    // react as to a user choice.
    emit dialog_->sizePage()->combo()->activated(2);
    // Index 2 halves the 400 x 400 crop to 200 x 200, which is 120000 bytes, shown as 0.11MB; the
    // Size entry records it as 50.
    EXPECT_EQ(dialog_->sizePage()->newLabel()->text(), "   200 x    200     0.11MB");
    QTest::mouseClick(dialog_->sizePage()->applyButton(), Qt::LeftButton);
    QTest::mouseClick(dialog_->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    // OK commits the pending crop first and the size entry after it.
    EXPECT_EQ(kinds(), (std::vector<int>{13, 3}));
    // The crop was 200 preview pixels wide; times 100 gives 20000.
    EXPECT_EQ(doc_.RetouchList()[0].params[2], 20000);  // crop width x 100, preview pixels
    EXPECT_EQ(doc_.RetouchList()[1].params[0], 50);
    EXPECT_EQ(dialog_->committed().width(), 200);
    EXPECT_EQ(dialog_->committed().height(), 200);
}

TEST_F(RetouchDialogTest, TurnsChangeBothPicturesAndUndoShowsTheNewSize) {
    dialog_->action("rotate90cw")->trigger();
    EXPECT_EQ(dialog_->committed().width(), 1024);
    EXPECT_EQ(dialog_->committed().height(), 1372);
    // Turning the picture swaps width and height, and the working picture is fitted again: 1372
    // becomes a 512-pixel height.
    EXPECT_EQ(dialog_->working().height(), 512);
    dialog_->action("undoCrop")->trigger();
    // undoCrop with no crop pending adds no entry; the current-size label shows the turned size,
    // 1024 x 1372 x 3 bytes, which is 4.02MB.
    EXPECT_EQ(dialog_->sizePage()->currentLabel()->text(), "  1024 x   1372     4.02MB");
    dialog_->action("flipHorizontal")->trigger();
    EXPECT_EQ(kinds(), (std::vector<int>{6, 9}));
}

TEST_F(RetouchDialogTest, ADeclinedGreyScaleAndAFullListLeaveThePictureAlone) {
    answer_ = false;
    dialog_->action("grayscale")->trigger();
    EXPECT_TRUE(doc_.RetouchList().empty());
    EXPECT_EQ(dialog_->committed().format(), PixelFormat::BGR24);
    answer_ = true;
    dialog_->action("grayscale")->trigger();
    EXPECT_EQ(dialog_->committed().format(), PixelFormat::Gray8);
    EXPECT_EQ(dialog_->working().format(), PixelFormat::Gray8);
    // Fills the list until AppendRetouch returns a negative value, so the next edit meets a full
    // list.
    while (doc_.AppendRetouch(RetouchOp{12, {}}) >= 0) {
    }
    const Image grey = dialog_->committed().clone();
    asked_.clear();
    answer_ = false;
    dialog_->action("negative")->trigger();
    EXPECT_EQ(asked_, std::vector<Question>{Question::ListFull});
    EXPECT_TRUE(samePixels(dialog_->committed(), grey));
    answer_ = true;
    dialog_->action("negative")->trigger();
    // With the full list accepted, the negative is still applied: byte (3, 5) becomes 255 minus
    // its grey value.
    EXPECT_EQ(dialog_->committed().row(3)[5], 255 - grey.row(3)[5]);
}

TEST_F(RetouchDialogTest, WhiteBalanceFromAPointOnTheLastColumn) {
    dialog_->tabs()->setCurrentIndex(CKroRetouchDlg::kBalance);
    QTest::mouseClick(dialog_->balancePage()->whiteButton(), Qt::LeftButton);
    // Choosing white disables Start until a point is picked on the preview.
    EXPECT_FALSE(dialog_->balancePage()->startButton()->isEnabled());
    // (686, 512) lies one past the last working pixel, yet the sample is taken from the picture's
    // last pixel, row 1023 and column 1371.
    QTest::mousePress(dialog_->preview(), Qt::LeftButton, {}, QPoint(686, 512));
    QTest::mouseRelease(dialog_->preview(), Qt::LeftButton, {}, QPoint(686, 512));
    ASSERT_TRUE(dialog_->balancePage()->startButton()->isEnabled());
    QTest::mouseClick(dialog_->balancePage()->startButton(), Qt::LeftButton);
    const std::uint8_t* corner = start_.row(1023) + 1371 * 3;
    // Pixels are stored blue, green, red, so red is byte 2 and blue is byte 0.
    EXPECT_EQ(dialog_->sample().red, corner[2]);
    EXPECT_EQ(dialog_->sample().blue, corner[0]);
    EXPECT_TRUE(dialog_->pending());
    QTest::mouseClick(dialog_->balancePage()->applyButton(), Qt::LeftButton);
    ASSERT_EQ(kinds(), std::vector<int>{4});
    Image expected = start_.clone();
    CKroRetouchCalc().WhiteBalance(&expected, corner[2], corner[1], corner[0]);
    EXPECT_TRUE(samePixels(dialog_->committed(), expected));
}

TEST_F(RetouchDialogTest, CancelAndReloadGiveBackTheStartingPicture) {
    dialog_->action("negative")->trigger();
    dialog_->action("rotate180")->trigger();
    QTest::mouseClick(dialog_->reloadButton(), Qt::LeftButton);
    EXPECT_TRUE(samePixels(dialog_->committed(), start_));
    EXPECT_TRUE(doc_.RetouchList().empty());
    dialog_->action("negative")->trigger();
    QTest::mouseClick(dialog_->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // Cancel hands back the very pixels it was given rather than a copy.
    EXPECT_TRUE(dialog_->committed().sharesPixelsWith(start_));
    EXPECT_TRUE(doc_.RetouchList().empty());
    // start_ still equals a freshly made noise picture, so no edit wrote into the caller's
    // picture.
    EXPECT_TRUE(samePixels(start_, noisePicture(1372, 1024, PixelFormat::BGR24)));
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Undo makes the picture again from the start with the list's entries but the last; Redo makes
// that entry again; a new edit after an Undo drops what Redo held.
TEST_F(RetouchDialogTest, UndoAndRedoReplayTheEditList) {
    std::vector<Image> states{dialog_->committed().clone()};  // edits work in place
    stepUp(dialog_->enhancePage()->brightnessField());
    QTest::mouseClick(dialog_->enhancePage()->applyButton(), Qt::LeftButton);
    states.push_back(dialog_->committed().clone());
    // Rotate... takes its angle from this hook instead of a dialog; 30 degrees is recorded as a
    // kind 14 entry.
    dialog_->setAskAngle([] { return std::optional<double>(30.0); });
    dialog_->action("rotateBy")->trigger();
    states.push_back(dialog_->committed().clone());
    drawBand({100, 50}, {300, 250});
    dialog_->action("crop")->trigger();
    dialog_->action("negative")->trigger();  // leaves the crop pending
    states.push_back(dialog_->committed().clone());
    // states holds the picture before each entry: start, then after brightness, rotation and the
    // negative.
    ASSERT_EQ(kinds(), (std::vector<int>{1, 14, 12}));

    QAction* undo = dialog_->action("undo");
    QAction* redo = dialog_->action("redo");
    // Ctrl+Z reaches the dialog's Undo even from a value field, which would take it for its
    // text; it drops the pending crop first.
    QLineEdit* field = dialog_->enhancePage()->brightnessField()->field();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(dialog_->pendingCrop().has_value());
    EXPECT_EQ(kinds().size(), 3u);
    // Ctrl+Z only dropped the crop, so the first Undo here removes the negative and gives
    // states[2] with two entries left.
    for (int i = 2; i >= 0; --i) {
        undo->trigger();
        EXPECT_TRUE(samePixels(dialog_->committed(), states[static_cast<std::size_t>(i)])) << i;
        EXPECT_EQ(kinds().size(), static_cast<std::size_t>(i));
    }
    EXPECT_FALSE(undo->isEnabled());
    undo->trigger();  // nothing left: nothing changes
    EXPECT_TRUE(samePixels(dialog_->committed(), start_));
    for (std::size_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(redo->isEnabled());
        redo->trigger();
        EXPECT_TRUE(samePixels(dialog_->committed(), states[i])) << i;
    }
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(kinds(), (std::vector<int>{1, 14, 12}));

    undo->trigger();
    dialog_->action("flipVertical")->trigger();
    // A new edit after an Undo replaces the undone negative (12) with the flip (10) and leaves
    // nothing to redo.
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(kinds(), (std::vector<int>{1, 14, 10}));
    Image expected = states[2].clone();
    CKroRetouchCalc().FlipVertical(&expected);
    EXPECT_TRUE(samePixels(dialog_->committed(), expected));

    // A trial is the newest change: Undo throws it away and leaves the list alone.
    stepUp(dialog_->enhancePage()->brightnessField());
    ASSERT_TRUE(dialog_->pending());
    undo->trigger();
    EXPECT_FALSE(dialog_->pending());
    EXPECT_EQ(kinds().size(), 3u);
    EXPECT_TRUE(samePixels(dialog_->committed(), expected));
}

// Rotate... turns by any angle; the preview is fitted to the new size, and a pending crop is
// shown enlarged to fill the preview.
TEST_F(RetouchDialogTest, AnyAngleAndThePreviewFitsWhatIsShown) {
    double asked = 0;
    for (double angle : {400.0, -12.5}) {
        dialog_->setAskAngle([&, angle] {
            asked = angle;
            return std::optional<double>(angle);
        });
        dialog_->action("rotateBy")->trigger();
    }
    // Both angles were asked for, but only -12.5 is kept, as -1250, which is degrees times 100.
    EXPECT_EQ(asked, -12.5);
    ASSERT_EQ(kinds(), std::vector<int>{14}) << "400 degrees is refused";
    EXPECT_EQ(doc_.RetouchList()[0].params[0], -1250);
    Image expected = start_.clone();
    CKroRetouchCalc().Rotate(&expected, -12.5);
    EXPECT_TRUE(samePixels(dialog_->committed(), expected));
    const Image& w = dialog_->working();
    // Fitted means one side fills the preview exactly while the other fits inside it.
    EXPECT_TRUE(w.width() == kPreviewWidth || w.height() == kPreviewHeight)
        << w.width() << " x " << w.height();

    drawBand({100, 50}, {300, 250});
    dialog_->action("crop")->trigger();
    RetouchPreview* preview = dialog_->preview();
    // toWidget maps working-picture points to widget points; with a crop pending the crop's corner
    // lands at the widget's origin.
    EXPECT_EQ(preview->toWidget({100, 50}), QPointF(0, 0));
    const QPointF corner = preview->toWidget({300, 250});
    // The far corner reaches the preview edge on at least one axis, so the crop is enlarged with
    // its aspect kept.
    EXPECT_NEAR(std::max(corner.x() / kPreviewWidth, corner.y() / kPreviewHeight), 1.0, 1e-9);
    dialog_->action("undoCrop")->trigger();
    // Without the crop the mapping is the identity again.
    EXPECT_EQ(preview->toWidget({100, 50}), QPointF(100, 50));
}

// While the thumb is dragged the preview follows it.
TEST_F(RetouchDialogTest, ThePreviewFollowsADraggedSlider) {
    QSlider* slider = dialog_->enhancePage()->brightnessField()->slider();
    // Holding the slider down stands in for a drag; each value change while it is down refreshes
    // the working picture.
    slider->setSliderDown(true);
    slider->setValue(80);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog_->pending());
    Image expected = dialog_->working().clone();
    slider->setValue(-40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(samePixels(dialog_->working(), expected));
    slider->setSliderDown(false);
}

}  // namespace
}  // namespace lumo
