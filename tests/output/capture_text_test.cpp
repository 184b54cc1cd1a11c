/*
 * Checks how buildCaptureTexts turns a CaptureTextInput into the mode text, the pixel-resolution
 * text and the date stamps, and how captureExifFields places those texts into Exif fields that
 * textsFromExif, buildExifTiff and parseExifTiff read back. Each test starts from captured(), a
 * fully filled shot, and changes only the fields it is about, so each expected string differs from
 * the baseline in those fields alone. The save time comes from fixedTime(), which is why DateTime
 * always reads 14:07:09 while the date taken stays as given.
 */
#include "output/capture_text.h"

#include <gtest/gtest.h>

#include "imaging/exif_texts.h"
#include "support/capture_fixtures.h"

namespace lumo {
namespace {

using testing_support::fixedTime;

// The baseline exposure is built through exposureFraction, so it reads back as 1/12 (16020 / 1335
// = 12 by integer division, as the ExposureFractions table shows).
CaptureTextInput captured() {
    CaptureTextInput in;
    in.fileName = "Img_001.jpg";
    in.width = 4116;
    in.height = 3072;
    in.fine = true;
    in.sensitivity = 1;
    in.calibration = PictureCalibration{0.25e-6, 2};
    in.savedAt = fixedTime();
    in.dateTaken = "2026:03:05 14:07:01";
    in.exposure = exposureFraction(1335, 16020);
    in.make = "Halvern";
    in.model = "KROCAM";
    return in;
}

// A captured shot's mode text is three bracketed fields: file name, quality word with size, and a
// code field. Per the table, fine gives "Fine " padded to the width of "Quick", retouched gives
// "FR" or "QR", and a nonzero resize code replaces the word with a letter and percent (1 gives
// 75%, 2 gives 50%, 3 gives 25%) and also ends the code field. Sensitivity 12 appears as "c" in
// the middle code.
TEST(CaptureTextTest, CapturedModeTexts) {
    struct Case {
        bool fine;
        bool retouched;
        int resize;
        int sensitivity;
        int w, h;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, 0, 1, 4116, 3072, "[Img_001.jpg][Fine  4116x3072][ 90,1,0]"},
        {false, false, 0, 0, 1372, 1024, "[Img_001.jpg][Quick 1372x1024][ 90,0,0]"},
        {false, true, 2, 0, 686, 512, "[Img_001.jpg][QR:50% 686x512][ 90,0,2]"},
        {true, false, 1, 12, 3087, 2304, "[Img_001.jpg][F:75% 3087x2304][ 90,c,1]"},
        {true, true, 0, 0, 100, 80, "[Img_001.jpg][FR    100x80][ 90,0,0]"},
        {false, false, 3, 0, 343, 256, "[Img_001.jpg][Q:25% 343x256][ 90,0,3]"},
    };
    // Each case overrides only these six fields of the baseline, so the name and the leading code
    // stay fixed.
    for (const Case& c : cases) {
        CaptureTextInput in = captured();
        in.fine = c.fine;
        in.retouched = c.retouched;
        in.resizeCode = c.resize;
        in.sensitivity = c.sensitivity;
        in.width = c.w;
        in.height = c.h;
        EXPECT_EQ(buildCaptureTexts(in).modeText, c.expected);
    }
}

// For an opened picture the builder keeps only the quality word from the second field of the
// opened text. Fine and Quick carry over, and retouching turns them into FR or QR; FR and QR stay
// as they are. A resized word such as "QR:50%", an empty text, or a word that sits in the first
// field leaves just the name and size.
TEST(CaptureTextTest, OpenedModeTextsFollowTheTextReadWhenOpened) {
    struct Case {
        const char* opened;
        bool retouched;
        const char* expected;
    };
    const Case cases[] = {
        {"[a.jpg][Fine  4116x3072][ 90,1,0]", false, "[b.tif][Fine 640x480]"},
        {"[a.jpg][Fine  4116x3072][ 90,1,0]", true, "[b.tif][FR 640x480]"},
        {"[a.jpg][Quick 1372x1024][ 90,1,0]", false, "[b.tif][Quick 640x480]"},
        {"[a.jpg][Quick 1372x1024][ 90,1,0]", true, "[b.tif][QR 640x480]"},
        {"[a.jpg][QR 686x512]", false, "[b.tif][QR 640x480]"},
        {"[a.jpg][FR 686x512]", false, "[b.tif][FR 640x480]"},
        {"[a.jpg][QR:50% 686x512][ 90,0,2]", false, "[b.tif][640x480]"},
        {"", false, "[b.tif][640x480]"},
        {"[Fine]", false, "[b.tif][640x480]"},  // the first field does not count
    };
    for (const Case& c : cases) {
        CaptureTextInput in = captured();
        // Source::Opened makes the builder read openedModeText instead of the input's own fine and
        // resize flags.
        in.source = CaptureTextInput::Source::Opened;
        in.fileName = "b.tif";
        in.width = 640;
        in.height = 480;
        in.openedModeText = c.opened;
        in.retouched = c.retouched;
        EXPECT_EQ(buildCaptureTexts(in).modeText, c.expected) << c.opened;
    }
}

// The file name is copied into the text unchanged, so printf-style sequences such as %s and %n in
// it are never interpreted.
TEST(CaptureTextTest, PercentSignsInNamesAndTextsAreKeptLiterally) {
    CaptureTextInput in = captured();
    in.fileName = "100%_%s%n%d.jpg";
    const CaptureTexts texts = buildCaptureTexts(in);
    EXPECT_EQ(texts.modeText, "[100%_%s%n%d.jpg][Fine  4116x3072][ 90,1,0]");
}

// Per the table, whole seconds reduce to n/1, times that do not divide the scale evenly keep the
// exact fraction, and a zero time or a zero scale gives 0/1.
TEST(CaptureTextTest, ExposureFractions) {
    struct Case {
        std::uint32_t units, scale;
        ExifRational expected;
    };
    const Case cases[] = {
        {1335, 16020, {1, 12}},          // integer division of the scale by the time
        {16020, 16020, {1, 1}},          // one second
        {16021, 16020, {16021, 16020}},  // just over one second: exact, never 1/0
        {32040, 16020, {2, 1}},         {0, 16020, {0, 1}},  // no exposure: no division by zero
        {1, 16020, {1, 16020}},         {100, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exposureFraction(c.units, c.scale), c.expected) << c.units;
    }
}

// Both Exif dates say when the picture was taken; the file's own time goes to DateTime. The
// mode text is a plain-text MakerNote (an Exif reader takes text behind a character code for
// an unknown binary maker note); the pixel text keeps its character code.
TEST(CaptureTextTest, TextsReadBackFromTheirFields) {
    // dateTime is stamped with the save time from fixedTime(), not with dateTaken.
    const CaptureTexts texts = buildCaptureTexts(captured());
    EXPECT_EQ(texts.dateTime, "2026:03:05 14:07:09");
    const ExifFields fields = captureExifFields(texts);
    ASSERT_TRUE(fields.makerNote && fields.userComment);
    EXPECT_EQ(std::string(fields.makerNote->begin(), fields.makerNote->end()), texts.modeText);
    // The explicit length of 8 keeps the NUL bytes in the expected string; a plain literal would
    // end at the first one.
    EXPECT_EQ(std::string(fields.userComment->begin(), fields.userComment->begin() + 8),
              std::string("ASCII\0\0\0", 8));
    EXPECT_EQ(fields.dateTime, "2026:03:05 14:07:09");
    EXPECT_EQ(fields.make, "Halvern");
    EXPECT_EQ(fields.model, "KROCAM");
    ASSERT_TRUE(fields.software.has_value());
    EXPECT_TRUE(fields.software->starts_with("Lumo1c "));
    // Read back as opening the picture reads them, also through a whole Exif block.
    for (const ExifTexts& read :
         {textsFromExif(fields), textsFromExif(parseExifTiff(buildExifTiff(fields)))}) {
        // The same checks run on the fields as built and after a round trip through a serialised
        // Exif block.
        ASSERT_TRUE(read.complete);
        EXPECT_EQ(read.modeText, texts.modeText);
        EXPECT_EQ(read.pixelResolutionText, "PixelResolution=0.25 um");
        EXPECT_EQ(read.dateTimeOriginal, "2026:03:05 14:07:01");
        EXPECT_EQ(read.dateTimeDigitized, "2026:03:05 14:07:01");
        EXPECT_EQ(read.exposureNumerator, 1u);
        EXPECT_EQ(read.exposureDenominator, 12u);
    }
    // The block parses back to fields equal to those it was built from, so builder and parser
    // agree on every member that == compares.
    EXPECT_EQ(parseExifTiff(buildExifTiff(fields)), fields);
}

// A picture written again keeps when and how long it was taken, never the save's time; one
// whose record has neither gets neither, and one without a calibration claims none.
TEST(CaptureTextTest, PicturesKeepTheirOwnCaptureData) {
    CaptureTextInput in = captured();
    in.source = CaptureTextInput::Source::Opened;
    in.openedModeText = "[a.jpg][Fine  640x480][ 90,0,0]";
    in.dateTaken = "2019:04:05 06:07:08";
    in.exposure = ExifRational{1, 30};
    ExifFields fields = captureExifFields(buildCaptureTexts(in));
    EXPECT_EQ(fields.dateTimeOriginal, "2019:04:05 06:07:08");
    EXPECT_EQ(fields.dateTimeDigitized, "2019:04:05 06:07:08");
    EXPECT_EQ(fields.dateTime, "2026:03:05 14:07:09");
    EXPECT_EQ(fields.exposureTime, (ExifRational{1, 30}));

    // With the date taken, exposure, calibration, make and model cleared, those Exif fields stay
    // unset, while DateTime still gets the save time and the pixel text reads "None" followed by a
    // trailing space.
    in.dateTaken.reset();
    in.exposure.reset();
    in.calibration.reset();
    in.make.clear();
    in.model.clear();
    const CaptureTexts texts = buildCaptureTexts(in);
    EXPECT_EQ(texts.pixelResolutionText, "PixelResolution=None ");
    fields = captureExifFields(texts);
    EXPECT_FALSE(fields.dateTimeOriginal.has_value());
    EXPECT_FALSE(fields.dateTimeDigitized.has_value());
    EXPECT_FALSE(fields.exposureTime.has_value());
    EXPECT_FALSE(fields.make.has_value());
    EXPECT_EQ(fields.dateTime, "2026:03:05 14:07:09");
}

}  // namespace
}  // namespace lumo
