/*
 * Tests savePicture end to end in a temporary folder: each case builds a SaveRequest with a fixed
 * capture text and checks the SaveOutcome, the file on disk and its thumbnail. The four
 * save-format numbers are paired with JPEG, BMP, TIFF and JPEG 2000 names. Only the JPEG and TIFF
 * pictures keep the capture texts, while every thumbnail path ends in .jpg and carries them. Other
 * cases cover grey detection, the JFIF density, path and overlay limits, overlays burned into the
 * saved picture only, replacement under write failures injected through setWriteFaultHook, the
 * free-space check, refusing to replace a file, and reading by exiftool or exiv2.
 */
#include "output/picture_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/atomic_file.h"
#include "document/picture_record.h"
#include "imaging/exif_texts.h"
#include "imaging/image_file.h"
#include "support/capture_fixtures.h"
#include "support/outside_tools.h"
#include "support/temp_folder.h"

namespace lumo {

using testing_support::commandOutput;
using testing_support::haveTool;
namespace {

// A gradient whose first byte rises with x and second with y while the third stays 128. No pixel
// is grey, and an unchanged third byte is easy to recognise.
Image colourPicture(int w, int h) {
    Image image = Image::create(w, h, PixelFormat::BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 128;
        }
    }
    return image;
}

// Each pixel has three equal bytes of (x + y) * 2, at most 220 at 64 x 48, so the saver can find
// the picture grey.
Image greyAsColour(int w, int h) {
    Image image = Image::create(w, h, PixelFormat::BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>((x + y) * 2);
        }
    }
    return image;
}

// A fixed-seed linear congruential generator supplies the top byte of its state for each sample,
// giving the same poorly compressible noise on every run.
Image noisePicture(int w, int h) {
    Image image = Image::create(w, h, PixelFormat::BGR24);
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w * 3; ++i) {
            state = state * 1664525u + 1013904223u;
            image.row(y)[i] = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return image;
}

// The capture text shared by all requests: fine quality, a calibration of 0.25e-6 m with unit 2, a
// date taken, and make and model strings for outside tools to show.
CaptureTextInput captureInput() {
    CaptureTextInput in;
    in.fine = true;
    in.sensitivity = 1;
    in.calibration = PictureCalibration{0.25e-6, 2};
    in.dateTaken = "2026:03:05 14:07:09";
    // savedAt is a std::tm, so tm_year counts from 1900 and tm_mon from 0; exiftool reports this
    // time as ModifyDate below.
    in.savedAt.tm_year = 126;
    in.savedAt.tm_mon = 2;
    in.savedAt.tm_mday = 5;
    in.savedAt.tm_hour = 14;
    in.savedAt.tm_min = 8;
    in.savedAt.tm_sec = 30;
    // 16020 / 64 is really 250.3125, and the saved files carry 1/250.
    in.exposure = exposureFraction(64, 16020);  // 16020 / 64 = 250
    in.make = "Halvern";
    in.model = "KROCAM";
    return in;
}

SaveRequest request(const Image& picture, const std::string& path, int saveFormat) {
    SaveRequest r;
    r.picture = picture;
    r.path = path;
    r.saveFormat = saveFormat;
    r.qualityFactor = 2;
    r.captureText = captureInput();
    return r;
}

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because directory_iterator gives no fixed order.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct PictureSaveTest : ::testing::Test {
    test::TempFolder folder;
    // Clears the hook even when an assertion ends a test early, so later tests write normally.
    void TearDown() override { setWriteFaultHook(nullptr); }
};

TEST_F(PictureSaveTest, EveryFormatSavesPictureTextsAndThumbnail) {
    struct Case {
        int saveFormat;
        const char* name;
        const char* thumbnail;
        bool textsInFile;
    };
    // The thumbnail goes into an s subfolder and is named by the picture's base name plus one
    // letter per format, always ending .jpg. BMP and JPEG 2000 keep no texts in the picture
    // itself.
    const Case cases[] = {
        {98, "a.jpeg", "s/aj.jpg", true},
        {6, "a.bmp", "s/ab.jpg", false},
        {3, "a.tiff", "s/at.jpg", true},
        {163, "a.jp2", "s/ap.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        const SaveOutcome outcome =
            savePicture(request(colourPicture(300, 200), path, c.saveFormat));
        ASSERT_TRUE(outcome.error.ok()) << outcome.error.code << ":" << outcome.error.subCode;
        // The mode text starts with the file name in brackets, followed by Fine and the pixel
        // size.
        EXPECT_EQ(outcome.texts.modeText, std::string("[") + c.name + "][Fine  300x200][ 90,1,0]");
        EXPECT_EQ(outcome.thumbnailPath, folder / c.thumbnail);
        ASSERT_TRUE(outcome.thumbnailWritten);

        const DecodeResult saved = loadImageFile(path);
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved.image.width(), 300);
        EXPECT_EQ(saved.image.format(), PixelFormat::BGR24);
        if (c.textsInFile) {
            ASSERT_TRUE(saved.exif);
            const ExifTexts read = textsFromExif(saved.exif);
            ASSERT_TRUE(read.complete);
            EXPECT_EQ(read.modeText, outcome.texts.modeText);
            EXPECT_EQ(read.pixelResolutionText, "PixelResolution=0.25 um");
            EXPECT_EQ(read.dateTimeOriginal, "2026:03:05 14:07:09");
            EXPECT_EQ(read.dateTimeDigitized, "2026:03:05 14:07:09");
            EXPECT_EQ(read.exposureNumerator, 1u);
            EXPECT_EQ(read.exposureDenominator, 250u);
        }

        // Read without decoding pixels, as the thumbnail view and file input do.
        const auto fromThumbnail = readExifTexts(outcome.thumbnailPath);
        ASSERT_TRUE(fromThumbnail && fromThumbnail->complete);
        EXPECT_EQ(fromThumbnail->modeText, outcome.texts.modeText);
        EXPECT_EQ(testing_support::captureTextsOf(path).has_value(), c.textsInFile);

        const DecodeResult thumb = loadImageFile(outcome.thumbnailPath);
        ASSERT_TRUE(thumb.ok());
        // Scaling 300 x 200 to 100 wide keeps the ratio: 200 / 3 = 66.7, truncated to 66.
        EXPECT_EQ(thumb.image.width(), 100);
        EXPECT_EQ(thumb.image.height(), 66);
        ASSERT_TRUE(thumb.exif);
        const ExifTexts thumbTexts = textsFromExif(thumb.exif);
        ASSERT_TRUE(thumbTexts.complete);
        EXPECT_EQ(thumbTexts.modeText, outcome.texts.modeText);

        struct stat image {};
        struct stat small {};
        ASSERT_EQ(::stat(path.c_str(), &image), 0);
        ASSERT_EQ(::stat(outcome.thumbnailPath.c_str(), &small), 0);
        // Both seconds and nanoseconds are compared, so a thumbnail stamped even slightly later
        // than its picture fails.
        EXPECT_EQ(image.st_mtim.tv_sec, small.st_mtim.tv_sec);
        EXPECT_EQ(image.st_mtim.tv_nsec, small.st_mtim.tv_nsec);
    }
    // No temporary files are left next to the pictures.
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"a.bmp", "a.jp2", "a.jpeg", "a.tiff", "s"}));
}

// A calibrated JPEG states its pixel size in the JFIF density where pixels per centimetre fit
// the field; an uncalibrated one keeps the JFIF default of no unit.
TEST_F(PictureSaveTest, CalibratedJpegStatesItsDensity) {
    struct Case {
        std::optional<PictureCalibration> calibration;
        std::uint8_t unit;
        int density;
    };
    // 0.645e-6 m per pixel is 0.01 / 0.645e-6 = 15503.9 pixels per centimetre, stored as 15504
    // with unit 2.
    const Case cases[] = {{PictureCalibration{0.645e-6, 2}, 2, 15504},
                          {PictureCalibration{2e-3, 1}, 0, 1},  // mm: no centimetres
                          {std::nullopt, 0, 1}};
    for (const Case& c : cases) {
        const std::string path = folder / "density.jpg";
        SaveRequest r = request(colourPicture(64, 48), path, 98);
        // Only tiffResolution changes between cases, because captureText keeps its fixed
        // calibration, so the density must follow tiffResolution.
        r.tiffResolution = tiffResolutionOf(c.calibration);
        ASSERT_TRUE(savePicture(r).error.ok());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(bytes.size(), 18u);
        // In the JFIF layout, bytes 6 to 10 hold the identifier, byte 13 the density unit, and
        // bytes 14 and 15 the X density, high byte first.
        ASSERT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[13]), c.unit);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[14]) << 8 | static_cast<std::uint8_t>(bytes[15]),
                  c.density);
    }
}

TEST_F(PictureSaveTest, GreyPicturesAreSavedAtEightBits) {
    for (int saveFormat : {98, 6, 3, 163}) {
        // The format comes from saveFormat; all four formats use the same .img name.
        const std::string path = folder / ("g" + std::to_string(saveFormat) + ".img");
        SaveRequest r = request(greyAsColour(64, 48), path, saveFormat);
        const SaveOutcome outcome = savePicture(r);
        ASSERT_TRUE(outcome.error.ok()) << saveFormat;
        EXPECT_TRUE(outcome.grey);
        const DecodeResult saved = loadImageFile(path);
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved.image.format(), PixelFormat::Gray8) << saveFormat;
    }
    Image almost = greyAsColour(64, 48);
    // Flipping the low bit of the last pixel's first byte makes one pixel not grey, which is
    // enough for the whole picture to be saved in colour.
    almost.row(47)[63 * 3] ^= 1;
    EXPECT_FALSE(savePicture(request(almost, folder / "c.bmp", 6)).grey);
}

TEST_F(PictureSaveTest, PathLimitOverlayChoiceAndOverlaysOnACopy) {
    const Image picture = colourPicture(40, 30);
    std::string longPath = folder.path();
    // Pads the temporary folder's path with n characters so that, with .bmp, it is exactly 254
    // characters long; one character more gives {420, 1}.
    longPath += std::string(254 - longPath.size() - 4, 'n') + ".bmp";
    ASSERT_EQ(longPath.size(), 254u);
    EXPECT_TRUE(savePicture(request(picture, longPath, 6)).error.ok());
    EXPECT_EQ(savePicture(request(picture, "x" + longPath, 6)).error, (SaveError{420, 1}));

    SaveRequest bad = request(picture, folder / "o.bmp", 6);
    // Overlay choice 4 is rejected with {803, 1}, while choice 3 below is accepted.
    bad.overlayChoice = 4;
    EXPECT_EQ(savePicture(bad).error, (SaveError{803, 1}));

    // The missing folders deep/er are created by the save.
    SaveRequest overlay = request(picture, folder / "deep/er/o.bmp", 6);
    overlay.overlayChoice = 3;
    int seenChoice = -1;
    // The hook receives the image about to be written and the choice, and marks the first pixel 1,
    // 2, 3.
    overlay.burnOverlays = [&seenChoice](Image& target, int choice) {
        seenChoice = choice;
        target.row(0)[0] = 1;
        target.row(0)[1] = 2;
        target.row(0)[2] = 3;
    };
    ASSERT_TRUE(savePicture(overlay).error.ok());
    EXPECT_EQ(seenChoice, 3);
    EXPECT_EQ(picture.row(0)[2], 128) << "the current picture must stay clean";
    const DecodeResult saved = loadImageFile(folder / "deep/er/o.bmp");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.image.row(0)[2], 3);
}

TEST_F(PictureSaveTest, FailedWriteKeepsTheOldFileAndLeavesNothingPartial) {
    struct Case {
        int saveFormat;
        const char* name;
        int error;
        int subCode;
    };
    const Case cases[] = {
        {98, "w.jpg", EIO, 5},
        {3, "w.tif", ENOSPC, 4},
        {6, "w.bmp", EIO, 5},
        {163, "w.jp2", ENOSPC, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        ASSERT_TRUE(savePicture(request(colourPicture(120, 90), path, c.saveFormat)).error.ok());
        const std::vector<std::uint8_t> before = fileBytes(path);
        const std::vector<std::string> namesBefore = namesIn(folder.path());

        // The write fails once some bytes are on disk.
        setWriteFaultHook(
            [&c](const std::string&, std::uint64_t offset) { return offset > 0 ? c.error : 0; });
        // Noise makes every format larger than one written piece, so the failure comes mid-file.
        SaveRequest again = request(noisePicture(400, 300), path, c.saveFormat);
        const SaveOutcome outcome = savePicture(again);
        // Cleared at once so that the checks and the next case write normally.
        setWriteFaultHook(nullptr);
        // EIO maps to subcode 5 and ENOSPC to subcode 4 in every format.
        EXPECT_EQ(outcome.error, (SaveError{420, c.subCode}));
        // The earlier file must survive byte for byte, with no temporary name left beside it.
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_EQ(namesIn(folder.path()), namesBefore);
    }
}

TEST_F(PictureSaveTest, FreeSpaceRule) {
    const std::string path = folder / "f.bmp";
    // A 100 x 100 bitmap is 54 header bytes plus 100 rows of 300 bytes, with no row padding since
    // 300 is a multiple of 4.
    SaveRequest r = request(colourPicture(100, 100), path, 6);  // 30054 bytes as a bitmap
    auto withFree = [](std::optional<std::uint64_t> bytes) {
        SaveEnvironment env;
        env.freeSpace = [bytes](const std::string&) { return bytes; };
        return env;
    };
    // Unknown free space and 30000 bytes both refuse with {420, 4} before the file is created,
    // while exactly 30054 bytes is enough.
    EXPECT_EQ(savePicture(r, withFree(std::nullopt)).error, (SaveError{420, 4}));
    EXPECT_EQ(savePicture(r, withFree(30000)).error, (SaveError{420, 4}));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(savePicture(r, withFree(30054)).error.ok());
    // An existing file of the same name counts as free space.
    EXPECT_TRUE(savePicture(r, withFree(100)).error.ok());
    // From 40,000,000 free bytes on there is no estimate.
    SaveRequest big = request(colourPicture(100, 100), folder / "g.bmp", 6);
    // g.bmp is a new name, so only the reported 40,000,000 free bytes count for it.
    EXPECT_TRUE(savePicture(big, withFree(40'000'000)).error.ok());
    // Just under that threshold a new file is still expected to save, since 39,999,999 bytes far
    // exceed the 30054 needed; the result must equal a default SaveError.
    EXPECT_EQ(
        savePicture(request(colourPicture(100, 100), folder / "h.bmp", 6), withFree(39'999'999))
            .error,
        SaveError{});
}

TEST_F(PictureSaveTest, AutomaticSaveNeverReplacesAFile) {
    for (int saveFormat : {98, 6, 3, 163}) {
        const std::string path = folder / ("taken" + std::to_string(saveFormat) + ".img");
        // The text is 19 bytes long, which is checked below to show the file was not touched.
        std::ofstream(path) << "someone else's file";
        SaveRequest r = request(colourPicture(30, 20), path, saveFormat);
        r.replace = Replace::Never;
        // Replace::Never gives {420, 3} for an existing name in every format.
        EXPECT_EQ(savePicture(r).error, (SaveError{420, 3})) << saveFormat;
        EXPECT_EQ(fileBytes(path).size(), 19u);
        r.path = folder / ("free" + std::to_string(saveFormat) + ".img");
        EXPECT_TRUE(savePicture(r).error.ok());
    }
}

TEST_F(PictureSaveTest, UncreatableFolderIsAnError) {
    // A regular file named file blocks creating the folder file/sub, which gives {420, 3}.
    folder.touch("file");
    for (int saveFormat : {98, 163}) {
        const SaveOutcome outcome =
            savePicture(request(colourPicture(20, 20), folder / "file/sub/a.jp2", saveFormat));
        EXPECT_EQ(outcome.error, (SaveError{420, 3}));
    }
}

TEST_F(PictureSaveTest, OutsideToolsShowDatesExposureAndComment) {
    // The test runs with either tool installed and checks only the tools present.
    const bool exiftool = haveTool("exiftool");
    const bool exiv2 = haveTool("exiv2");
    if (!exiftool && !exiv2) {
        GTEST_SKIP() << "neither exiftool nor exiv2 is installed";
    }
    for (const char* name : {"t.jpg", "t.tif"}) {
        SCOPED_TRACE(name);
        const std::string path = folder / name;
        const SaveOutcome outcome =
            savePicture(request(colourPicture(120, 90), path, name[2] == 'j' ? 98 : 3));
        ASSERT_TRUE(outcome.error.ok());
        // The picture and its thumbnail must show the same tags.
        for (const std::string& file : {path, outcome.thumbnailPath}) {
            if (exiftool) {
                // exiftool -s prints short tag names padded to a fixed column, so the expected
                // strings include the spaces. Any Warning line means it found a problem in the
                // file.
                const std::string out = commandOutput(
                    "exiftool -s -DateTimeOriginal -CreateDate -ModifyDate "
                    "-ExposureTime -UserComment -Make -Model -Software -Warning '" +
                    file + "'");
                EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
                // ModifyDate comes from savedAt, while DateTimeOriginal and CreateDate come from
                // dateTaken.
                EXPECT_NE(out.find("ModifyDate                      : 2026:03:05 14:08:30"),
                          std::string::npos)
                    << out;
                EXPECT_NE(out.find("Make                            : Halvern"), std::string::npos)
                    << out;
                EXPECT_NE(out.find("Model                           : KROCAM"), std::string::npos)
                    << out;
                EXPECT_NE(out.find("Software                        : Lumo1c "), std::string::npos)
                    << out;
                EXPECT_NE(out.find("DateTimeOriginal                : 2026:03:05 14:07:09"),
                          std::string::npos)
                    << out;
                EXPECT_NE(out.find("CreateDate                      : 2026:03:05 14:07:09"),
                          std::string::npos)
                    << out;
                EXPECT_NE(out.find("ExposureTime                    : 1/250"), std::string::npos)
                    << out;
                EXPECT_NE(out.find("UserComment                     : PixelResolution=0.25 um"),
                          std::string::npos)
                    << out;
            }
            if (exiv2) {
                // exiv2 -pt prints every tag as text; -q and the discarded stderr keep notices out
                // of the search.
                const std::string out = commandOutput("exiv2 -q -pt '" + file + "' 2>/dev/null");
                EXPECT_NE(out.find("Exif.Photo.DateTimeOriginal"), std::string::npos) << out;
                EXPECT_NE(out.find("2026:03:05 14:07:09"), std::string::npos) << out;
                EXPECT_NE(out.find("1/250 s"), std::string::npos) << out;
                EXPECT_NE(out.find("PixelResolution=0.25 um"), std::string::npos) << out;
            }
        }
    }
}

}  // namespace
}  // namespace lumo
