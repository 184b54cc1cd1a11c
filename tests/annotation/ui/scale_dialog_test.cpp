/*
 * Drives the scale dialog through its real widgets. A fake host stands in for the picture view,
 * and each test finds controls by object name and types or clicks as a user would. It then checks
 * the widget texts, the dialog's editor record and the document. Messages go to a hook that
 * collects them instead of showing a box, so a refused input shows up as a line in messages_. The
 * document changes only on Apply or OK, and Cancel restores the switches to how they were when the
 * dialog opened.
 */
#include "annotation/ui/scale_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "document/kro_doc.h"

namespace lumo {
namespace {

// The fake host's captured and line fields decide what the dialog sees when it checks for a
// picture and when it ends a measurement. The started and redraws fields count the calls the
// dialog makes.
struct FakeHost : ScaleDialogHost {
    bool captured = true;
    std::optional<MeasuredLine> line;
    int started = 0;
    int redraws = 0;
    bool hasCapturedPicture() const override { return captured; }
    void startMeasuring() override { ++started; }
    std::optional<MeasuredLine> finishMeasuring() override { return line; }
    void redrawScaleBars() override { ++redraws; }
};

class ScaleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<CKroScaleDialog>(doc_, host_);
        // Replaces the message box so that no test ever blocks; each message is stored as
        // "caption: text".
        dialog_->showMessage = [this](const QString& text, const QString& caption) {
            messages_.push_back((caption + ": " + text).toStdString());
        };
        dialog_->show();
        dialog_->activateWindow();
        // Keystrokes sent by QTest go to the focused widget, so the window must be active before a
        // test types.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }
    template <typename T>
    T* child(const char* name) {
        // findChild returns null when no child has this object name, and the EXPECT_NE then fails
        // the test and names the missing widget.
        T* w = dialog_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types into a field as a user does and confirms with Enter.
    void type(QLineEdit* edit, const QString& text) {
        // Selecting all first makes the typed text replace the field's content instead of adding
        // to it. Return then commits the text, and that is when the dialog checks the value.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void click(const char* name) {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }

    CKroDoc doc_;
    FakeHost host_;
    std::unique_ptr<CKroScaleDialog> dialog_;
    std::vector<std::string> messages_;
};

TEST_F(ScaleDialogTest, OpticalCalibrationAppliedToTheDocument) {
    EXPECT_FALSE(child<QGroupBox>("pixelResolution")->isVisible());
    click("details");
    EXPECT_TRUE(child<QGroupBox>("pixelResolution")->isVisible());

    click("method0");
    type(child<QComboBox>("objective")->lineEdit(), "10");
    type(child<QLineEdit>("barLength"), "10");
    // With objective 10 and bar length 10, the Fine pixel size is 0.22 and the Quick one is 0.65,
    // about three times as large. That is the same factor by which Quick counts are scaled
    // elsewhere in these tests.
    EXPECT_EQ(child<QLabel>("pixelFine")->text(), "0.22");
    EXPECT_EQ(child<QLabel>("pixelQuick")->text(), "0.65");
    EXPECT_EQ(child<QLabel>("pixelFineUnit")->text(), "um");
    child<QCheckBox>("onLive")->setChecked(true);
    // The check box is set directly, without a click, and the document's switch still reads 0
    // until Apply.
    EXPECT_EQ(doc_.m_ScaleOnLive, 0u);  // only Apply writes
    EXPECT_TRUE(messages_.empty());

    click("apply");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(doc_.m_ScaleOnLive, 1u);
    EXPECT_EQ(doc_.Scale(0).method, 0);
    EXPECT_EQ(doc_.Scale(0).barPixels, 47);
    EXPECT_EQ(host_.redraws, 1);

    // Cancel puts back the switches as they were at opening; what was applied stays.
    click("cancel");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(doc_.m_ScaleOnLive, 0u);
    EXPECT_EQ(doc_.Scale(0).barPixels, 47);
    // Both Apply and Cancel redraw the scale bars, so the count reaches two.
    EXPECT_EQ(host_.redraws, 2);
}

TEST_F(ScaleDialogTest, RefusedInputShowsItsMessageAndTheStoredValue) {
    QLineEdit* length = child<QLineEdit>("barLength");
    type(length, "12x");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "LUMO-1 Error: Please input decimal\nbetween 0.000 and 999999.999.");
    // The refused text is replaced by the stored value, written with two decimals.
    EXPECT_EQ(length->text(), "0.00");

    QComboBox* width = child<QComboBox>("barWidth");
    type(width->lineEdit(), "1000");
    EXPECT_EQ(messages_.back(), "LUMO-1 Error: Please input integer\nbetween 1 and 999.");
    // After the refusal, the width shows the stored 10, right-aligned in four characters.
    EXPECT_EQ(width->currentText(), "  10");

    // A name that would break its setting text is refused as it is typed.
    QLineEdit* name = child<QComboBox>("scaleName")->lineEdit();
    name->setFocus();
    // end(false) moves the cursor to the end without selecting, so the keys are appended to the
    // default name instead of replacing it.
    name->end(false);
    QTest::keyClicks(name, "a,b");
    // The comma is dropped as it is typed, while the letters on either side stay.
    EXPECT_EQ(dialog_->editor().record().name, "Scale 0ab");
    EXPECT_NE(messages_.back().find("comma"), std::string::npos);
    click("ok");
    EXPECT_EQ(doc_.Scale(0).name, "Scale 0ab");
    ScaleRecord back;
    // A name that passed the dialog still parses back from its stored setting text.
    EXPECT_TRUE(parseScaleRecord(formatScaleRecord(doc_.Scale(0)), back));
}

TEST_F(ScaleDialogTest, EnterAndEscapeKeepTheDialogOpen) {
    // Escape sent to the dialog and Return in a field both leave the dialog open; Return moves the
    // focus to the Apply button instead.
    QTest::keyClick(dialog_.get(), Qt::Key_Escape);
    QTest::keyClick(child<QLineEdit>("barLength"), Qt::Key_Return);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_TRUE(child<QPushButton>("apply")->hasFocus());
}

TEST_F(ScaleDialogTest, CountsFollowTheSaveResizeChoice) {
    click("details");
    child<QAbstractButton>("method2")->click();
    ASSERT_EQ(dialog_->editor().record().method, 2);
    ASSERT_TRUE(child<QLineEdit>("givenFine")->isEnabled());
    type(child<QLineEdit>("givenFine"), "100");
    EXPECT_EQ(dialog_->editor().record().givenPixels, 100);
    // Choice 1 shows counts for pictures saved at half size, so the stored 100 shows as 50 and the
    // bar width 10 shows as 5. Choice -1 shows the stored counts unchanged.
    dialog_->setResizeChoice(1);  // pictures saved at 50 %
    EXPECT_EQ(child<QLineEdit>("givenFine")->text(), "50");
    EXPECT_EQ(child<QComboBox>("barWidth")->currentText(), "   5");
    type(child<QLineEdit>("givenQuick"), "10");
    // Quick counts are three times Fine ones. The 10 typed in the Quick box becomes 30 at the half
    // size shown, which is stored as 60.
    EXPECT_EQ(dialog_->editor().record().givenPixels, 60);
    dialog_->setResizeChoice(-1);
    EXPECT_EQ(child<QLineEdit>("givenFine")->text(), "60");
}

TEST_F(ScaleDialogTest, MeasuringPixels) {
    click("details");
    // Refused without a captured picture, and silently for another method.
    host_.captured = false;
    click("method1");
    click("measure");
    EXPECT_EQ(messages_.back(), "LUMO-1 Caution: No image\nquit this operation");
    host_.captured = true;
    click("method3");
    ASSERT_FALSE(child<QPushButton>("measure")->isEnabled());
    // Method 3 disables the measure button, and calling startMeasuring directly does nothing
    // either.
    dialog_->startMeasuring();
    EXPECT_FALSE(dialog_->isMeasuring());

    click("method1");
    type(child<QLineEdit>("measuredLength"), "50");
    click("measure");
    ASSERT_TRUE(dialog_->isMeasuring());
    EXPECT_EQ(dialog_->windowTitle(), "Measuring Pixels");
    EXPECT_EQ(host_.started, 1);
    // Cancel and closing wait for the measurement.
    dialog_->cancel();
    dialog_->close();
    EXPECT_TRUE(dialog_->isVisible());

    host_.line = MeasuredLine{100.4, false};  // a Quick picture
    click("measureOk");
    EXPECT_FALSE(dialog_->isMeasuring());
    EXPECT_EQ(dialog_->windowTitle(), "Scale");
    // A line of 100.4 on a Quick picture is 100.4 × 3 = 301.2, rounded to 301 Fine pixels. The
    // Quick label shows 301 / 3 = 100.33, and a length of 50 over 301 pixels gives 0.17.
    EXPECT_EQ(dialog_->editor().record().measuredPixels, 301);
    EXPECT_EQ(child<QLabel>("measuredFine")->text(), "301");
    EXPECT_EQ(child<QLabel>("measuredQuick")->text(), "100.33");
    EXPECT_EQ(child<QLabel>("pixelFine")->text(), "0.17");

    // No line drawn: no measurement.
    click("measure");
    host_.line.reset();
    click("measureOk");
    EXPECT_EQ(messages_.back(), "LUMO-1 Error: Measured Value is invalid.\nPlease measure again.");
    // A failed measurement leaves the pixel size unset, and it is shown as None.
    EXPECT_EQ(child<QLabel>("pixelFine")->text(), "None");
}

}  // namespace
}  // namespace lumo
