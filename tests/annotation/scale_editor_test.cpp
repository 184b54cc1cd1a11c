/*
 * Tests the input rules, the name check and ScaleEditor. The rule functions parse typed text into
 * a ScaleInput holding either a value or a message. The editor is opened on a set of records with
 * a selected index and a save resize factor r. Its setters pass text through those rules into the
 * selected record, which also recomputes barPixels. Its text getters turn stored Fine-pixel counts
 * back into the pixels of Fine or Quick pictures saved at r.
 */
#include "annotation/scale_editor.h"

#include <gtest/gtest.h>

#include "annotation/scale_calibration.h"
#include "annotation/scale_input.h"

namespace lumo {
namespace {

ScaleEditor::Records defaults() {
    ScaleEditor::Records records;
    for (int i = 0; i < kScaleCalibrations; ++i) {
        // defaultScaleRecord(i) names record i "Scale i", which the rename check below relies on.
        records[static_cast<std::size_t>(i)] = defaultScaleRecord(i);
    }
    return records;
}

TEST(ScaleInputTest, FieldRules) {
    struct Case {
        const char* field;
        ScaleInput<double> (*rule)(std::string_view);
        const char* text;
        bool ok;
        double value;
    };
    // Bar length accepts 0 but no sign, exponent, second point, empty text, lone point or value
    // over 999999.999. Magnification runs 0.01 to 9999.99, and length needs at least 0.001.
    const Case cases[] = {
        {"bar length", barLengthInput, "10", true, 10},
        {"bar length", barLengthInput, " 12.5 ", true, 12.5},
        {"bar length", barLengthInput, "0", true, 0},
        {"bar length", barLengthInput, "12a", false, 0},
        {"bar length", barLengthInput, "-1", false, 0},
        {"bar length", barLengthInput, "1e3", false, 0},
        {"bar length", barLengthInput, "1.2.3", false, 0},
        {"bar length", barLengthInput, "", false, 0},
        {"bar length", barLengthInput, ".", false, 0},
        {"bar length", barLengthInput, "1000000", false, 0},
        {"magnification", magnificationInput, "0.01", true, 0.01},
        {"magnification", magnificationInput, "9999.99", true, 9999.99},
        {"magnification", magnificationInput, "0.009", false, 0},
        {"magnification", magnificationInput, "10000", false, 0},
        {"length", lengthInput, "0.001", true, 0.001},
        {"length", lengthInput, "0", false, 0},
        {"length", lengthInput, "999999.999", true, 999999.999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        const ScaleInput<double> in = c.rule(c.text);
        EXPECT_EQ(in.ok(), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(*in.value, c.value);
        } else {
            // A refusal always carries a message, so callers can show it without a null check.
            EXPECT_NE(in.message, nullptr);
        }
    }
    EXPECT_STREQ(barLengthInput("12x").message,
                 "Please input decimal\nbetween 0.000 and 999999.999.");
}

TEST(ScaleInputTest, PixelCountsAreStoredAtFullSize) {
    // Typed in the pixels of pictures saved at r, stored in Fine pixels.
    EXPECT_EQ(*barWidthInput("10", 0.5).value, 20);
    EXPECT_EQ(*barWidthInput("999", 1.0).value, 999);
    EXPECT_FALSE(barWidthInput("1000", 1.0).ok());
    EXPECT_FALSE(barWidthInput("0", 1.0).ok());
    EXPECT_FALSE(barWidthInput("2.5", 1.0).ok());
    // 100 / 0.75 = 133.33 is stored as 133. A Quick pixel is three Fine ones: 15.67 * 3 = 47.01
    // becomes 47, and 10 * 3 / 0.5 = 60.
    EXPECT_EQ(*fineGivenPixelsInput("100", 0.75).value, 133);
    EXPECT_FALSE(fineGivenPixelsInput("10000", 1.0).ok());
    EXPECT_EQ(*quickGivenPixelsInput("15.67", 1.0).value, 47);
    EXPECT_EQ(*quickGivenPixelsInput("10", 0.5).value, 60);
    // The smallest Quick count still stores a pixel, never none.
    EXPECT_EQ(*quickGivenPixelsInput("0.01", 1.0).value, 1);
    EXPECT_FALSE(quickGivenPixelsInput("10000", 1.0).ok());
}

TEST(ScaleInputTest, NamesThatCannotBeStoredAreRefused) {
    // Names of up to 63 characters pass; a comma, a line break or a 64th character is refused.
    EXPECT_EQ(scaleNameProblem("Objective 40x"), nullptr);
    EXPECT_EQ(scaleNameProblem(std::string(63, 'n')), nullptr);
    EXPECT_NE(scaleNameProblem("40x, oil"), nullptr);
    EXPECT_NE(scaleNameProblem("two\nlines"), nullptr);
    EXPECT_NE(scaleNameProblem(std::string(64, 'n')), nullptr);

    // What the editor took survives the setting text: the name and the other calibrations.
    ScaleEditor editor;
    editor.open(defaults(), 2, 1.0);
    // The refused rename keeps the default name "Scale 2".
    EXPECT_NE(editor.rename("40x, oil"), nullptr);
    EXPECT_EQ(editor.record().name, "Scale 2");
    ASSERT_EQ(editor.rename("40x oil"), nullptr);
    ScaleRecord back;
    // Round trip through formatScaleRecord and parseScaleRecord must give back an equal record.
    ASSERT_TRUE(parseScaleRecord(formatScaleRecord(editor.record()), back));
    EXPECT_EQ(back, editor.record());
}

TEST(ScaleEditorTest, OpticalCalibrationAndItsTexts) {
    ScaleEditor editor;
    editor.open(defaults(), 9, 1.0);
    EXPECT_EQ(editor.current(), 0);  // out of range selects the first
    EXPECT_EQ(editor.setMethod(0), nullptr);
    EXPECT_EQ(editor.setObjective("10"), nullptr);
    EXPECT_EQ(editor.setBarLength("10"), nullptr);
    // 10 um over 0.215 um is 46.51 pixels, rounded to 47.
    EXPECT_EQ(editor.record().barPixels, 47);
    EXPECT_EQ(editor.pixelTexts().fine, "0.22");
    EXPECT_EQ(editor.pixelTexts().quick, "0.65");
    EXPECT_EQ(editor.barLengthText(), "10.00");
    // The objective is padded to three characters and the intermediate to six.
    EXPECT_EQ(editor.objectiveText(), " 10");
    EXPECT_EQ(editor.setIntermediate("0.35"), nullptr);
    EXPECT_EQ(editor.intermediateText(), "  0.35");

    // A refused value leaves the record as it was.
    const ScaleRecord before = editor.record();
    EXPECT_STREQ(editor.setObjective("0"), scale_message::kMagnification);
    EXPECT_STREQ(editor.setBarLength("12a"), scale_message::kBarLength);
    EXPECT_EQ(editor.record(), before);

    // Changing the unit of the bar changes its pixel length.
    EXPECT_EQ(editor.record().barPixels, 16);        // 10 um over 0.614 um
    EXPECT_EQ(editor.setBarLengthUnit(1), nullptr);  // 10 mm
    EXPECT_EQ(editor.record().barPixels, 16279);
}

TEST(ScaleEditorTest, PixelCountsFollowTheSaveResizeFactor) {
    ScaleEditor editor;
    editor.open(defaults(), 1, 0.5);
    ASSERT_EQ(editor.setMethod(2), nullptr);
    ASSERT_EQ(editor.setGivenFinePixels("100"), nullptr);
    // Stored as 100 / 0.5 = 200 Fine pixels. Shown as 200 * 0.5 = 100 Fine, and as 200 / 3 * 0.5 =
    // 33.33 Quick.
    EXPECT_EQ(editor.record().givenPixels, 200);
    EXPECT_EQ(editor.givenFineText(), "100");
    EXPECT_EQ(editor.givenQuickText(), "33.33");
    editor.setResizeFactor(1.0);
    EXPECT_EQ(editor.givenFineText(), "200");
    EXPECT_EQ(editor.barWidthText(), "  10");
    ASSERT_EQ(editor.setGivenQuickPixels("20"), nullptr);
    // 20 Quick pixels at r = 1 are 20 * 3 = 60 Fine ones.
    EXPECT_EQ(editor.record().givenPixels, 60);
    EXPECT_EQ(editor.givenQuickText(), "20");
}

TEST(ScaleEditorTest, MeasurementFromADrawnLine) {
    ScaleEditor editor;
    editor.open(defaults(), 0, 1.0);
    ASSERT_EQ(editor.setMethod(1), nullptr);
    ASSERT_EQ(editor.setMeasuredLength("50"), nullptr);
    // A 100.4-pixel line on a Quick picture covers 301 Fine pixels.
    EXPECT_EQ(editor.setMeasuredLine(100.4, false), nullptr);
    // 100.4 * 3 = 301.2 is stored as 301, shown back on Quick as 301 / 3 = 100.33.
    EXPECT_EQ(editor.record().measuredPixels, 301);
    EXPECT_EQ(editor.measuredFineText(), "301");
    EXPECT_EQ(editor.measuredQuickText(), "100.33");
    EXPECT_EQ(editor.setMeasuredLine(200.5, true), nullptr);
    // A Fine line of 200.5 rounds to 201; 50 um / 201 = 0.249 reads 0.25.
    EXPECT_EQ(editor.record().measuredPixels, 201);
    EXPECT_EQ(editor.pixelTexts().fine, "0.25");
    // On a picture saved at 50 % the line covers twice the Fine pixels.
    editor.setResizeFactor(0.5);
    EXPECT_EQ(editor.setMeasuredLine(100, true), nullptr);
    EXPECT_EQ(editor.record().measuredPixels, 200);
    // A line of no length is no measurement.
    EXPECT_STREQ(editor.setMeasuredLine(0, true), scale_message::kMeasured);
    EXPECT_EQ(editor.pixelTexts().fine, "None");
}

TEST(ScaleEditorTest, EditsStayInTheirOwnCalibration) {
    ScaleEditor editor;
    editor.open(defaults(), 3, 1.0);
    editor.setDivisions(3);  // not offered: ignored
    editor.setDivisions(5);
    editor.setDirection(1);
    editor.setLineColour(0xff0000ff);
    // Switching to record 4 shows its defaults, so the edits above touched only record 3.
    editor.select(4);
    EXPECT_EQ(editor.record(), defaultScaleRecord(4));
    editor.select(3);
    EXPECT_EQ(editor.record().divisions, 5);
    EXPECT_EQ(editor.record().direction, 1);
    // Only the low 24 bits of the colour are kept: 0xff0000ff is stored as 0x0000ff.
    EXPECT_EQ(editor.record().lineColour, 0x0000ffu);
}

}  // namespace
}  // namespace lumo
