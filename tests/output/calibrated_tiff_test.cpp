#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "annotation/scale_tiff.h"
#include "output/picture_save.h"
#include "support/capture_fixtures.h"
#include "support/outside_tools.h"
#include "support/temp_folder.h"

namespace lumo {

using testing_support::commandOutput;
namespace {

ScaleRecord optical10x() {
    ScaleRecord r;
    r.method = 0;
    r.objectiveMagnification = 10;
    return r;
}

// Millimetres: written without a unit in the resolution tags.
ScaleRecord halfMillimetrePixels() {
    ScaleRecord r;
    r.method = 2;
    r.givenPixels = 4;
    r.givenLength = 2;
    r.givenLengthUnit = 1;
    return r;
}

// Nanometres: written without a unit in the resolution tags, 215 nm per pixel.
ScaleRecord optical10xInNanometres() {
    ScaleRecord r = optical10x();
    r.measuredLengthUnit = 3;
    return r;
}

// A calibrated TIFF of a 64 x 48 Fine shot, saved as the file output saves it.
SaveOutcome saveCalibrated(const std::string& path, const ScaleRecord& record) {
    SaveRequest request;
    request.picture = Image::create(64, 48, PixelFormat::BGR24);
    for (int y = 0; y < 48; ++y) {
        for (int i = 0; i < 64 * 3; ++i) {
            request.picture.row(y)[i] = static_cast<std::uint8_t>(i + y);
        }
    }
    request.path = path;
    request.saveFormat = 3;
    request.captureText.fine = true;
    request.captureText.calibration = PictureCalibration{0.215e-6, 2};
    request.captureText.savedAt = testing_support::fixedTime();
    request.captureText.dateTaken = "2026:03:05 14:07:01";
    request.captureText.exposure = ExifRational{1, 12};
    request.tiffResolution = scaleTiffResolution(record, true, 1.0).value();
    return savePicture(request);
}

TEST(CalibratedTiffTest, LibtiffReadsThePixelSizeAndLumoItsTexts) {
    test::TempFolder folder;
    const std::string path = folder / "cal.tif";
    ASSERT_TRUE(saveCalibrated(path, optical10x()).error.ok());

    TIFFSetWarningHandler(nullptr);
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(path.c_str(), "r"), TIFFClose);
    ASSERT_TRUE(tif);
    float x = 0;
    float y = 0;
    std::uint16_t unit = 0;
    char* description = nullptr;
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &x));
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_YRESOLUTION, &y));
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit));
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_IMAGEDESCRIPTION, &description));
    EXPECT_EQ(unit, RESUNIT_CENTIMETER);
    EXPECT_NEAR(1e4 / x, 0.215, 1e-6);  // micrometres per pixel
    EXPECT_FLOAT_EQ(x, y);
    EXPECT_STREQ(description, "ImageJ=1.11a\nunit=um\n");
    tif.reset();

    // Lumo opens it as before: the picture and its capture texts.
    const DecodeResult opened = loadImageFile(path);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.image.width(), 64);
    EXPECT_EQ(testing_support::captureTextsOf(path)->pixelResolutionText,
              "PixelResolution=0.22 um");
}

// The outside check: ImageJ (Debian's imagej, batch mode under a virtual display) opens the
// files calibrated in the calibration's unit. The README promises it, so a machine without
// ImageJ fails here rather than skipping (./lumo test installs it).
TEST(CalibratedTiffTest, ImageJOpensItCalibrated) {
    ASSERT_FALSE(commandOutput("command -v imagej").empty()) << "install the Debian package imagej";
    ASSERT_FALSE(commandOutput("command -v xvfb-run").empty()) << "install the Debian package xvfb";
    test::TempFolder folder;
    struct Case {
        const char* file;
        ScaleRecord record;
        const char* unit;
        double width;
    };
    const Case cases[] = {{"um.tif", optical10x(), "unit=\xC2\xB5m", 0.215},
                          {"mm.tif", halfMillimetrePixels(), "unit=mm", 0.5},
                          {"nm.tif", optical10xInNanometres(), "unit=nm", 215.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(saveCalibrated(folder / c.file, c.record).error.ok());
        std::ofstream(folder / "size.ijm")
            << "open(getArgument());\ngetPixelSize(unit, pw, ph);\n"
               "print(\"unit=\" + unit + \" width=\" + d2s(pw, 6) + \" height=\" + d2s(ph, 6));\n";
        // ImageJ keeps its own folder under HOME: the test's folder stands in for it.
        const std::string out =
            commandOutput("HOME='" + folder.path() + "' timeout 120 xvfb-run -a imagej -b '" +
                          (folder / "size.ijm") + "' '" + (folder / c.file) + "' 2>&1");
        const auto at = out.find("unit=");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        EXPECT_EQ(line.substr(0, line.find(' ')), c.unit) << line;
        const auto width = line.find("width=");
        ASSERT_NE(width, std::string::npos) << line;
        EXPECT_NEAR(std::stod(line.substr(width + 6)), c.width, c.width * 1e-5) << line;
        const auto height = line.find("height=");
        ASSERT_NE(height, std::string::npos) << line;
        EXPECT_NEAR(std::stod(line.substr(height + 7)), c.width, c.width * 1e-5) << line;
    }
}

}  // namespace
}  // namespace lumo
