/*
 * Checks makeChannelStack, which turns up to nine dye channels into equal-sized 8-bit grey planes
 * with their names, display colours and one calibration. It also checks the TIFF that
 * hyperstackTiff and encodeTiffPlanes make from the stack. Each plane is its channel's chosen
 * component passed through the tone table and shifted by dx and dy onto a canvas as large as the
 * largest channel, without the tint. ThreeDyes supplies three channels of mixed format and size;
 * writeStack encodes them to a file that libtiff reads back and, when installed, ImageJ opens.
 * Refused inputs leave no planes and an error naming the reason.
 */
#include "merge/channel_stack.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "merge/color_position.h"
#include "merge/merge_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using merge_test::Bgr;
using merge_test::filled;
using merge_test::put;

ChannelSettings dyeChannel(SourceComponent component, int position) {
    ChannelSettings s;
    s.mode = MergeMode::MergeChannel;
    s.component = component;
    s.colorPosition = position;
    return s;
}

// Only the calibration is asserted on below; the time and exposure just fill the record.
PictureRecord calibrated(double metresPerPixel, int unit) {
    PictureRecord record;
    record.calibration = PictureCalibration{metresPerPixel, unit};
    record.taken = "2026:03:05 14:07:01";
    record.exposure = ExifRational{1, 12};
    return record;
}

// Three dyes of a field: a grey DAPI picture, an RGB FITC one with its tone raised and an RGB
// TRITC one of another size moved right and up; the second carries the calibration.
struct ThreeDyes {
    Image dapi = Image::create(6, 4, PixelFormat::Gray8);
    Image fitc = filled(6, 4, {10, 100, 200});
    Image tritc = filled(3, 2, {0, 0, 50});
    std::vector<StackChannel> channels;

    ThreeDyes() {
        // Zeroed so every pixel but the one set next is a known 0.
        std::memset(dapi.bits(), 0, dapi.byteSize());
        // Memory row 0 is the bottom picture row: the TIFF test finds this 77 in scanline 3, the
        // last of four.
        dapi.memRow(0)[0] = 77;
        put(fitc, 5, 3, {1, 2, 3});
        ChannelSettings fitcSettings = dyeChannel(SourceComponent::G, 85);
        fitcSettings.brightness = 10;
        ChannelSettings tritcSettings = dyeChannel(SourceComponent::R, 5);
        // dx moves right and dy moves up: the 3x2 picture lands on columns 2 to 4 and memory rows
        // 1 to 2 of the 6x4 canvas.
        tritcSettings.dx = 2;
        tritcSettings.dy = 1;
        // DAPI carries no calibration, so the stack's one calibration must come from FITC or
        // TRITC; the test expects FITC's, the earlier of the two.
        channels = {
            {&dapi, dyeChannel(SourceComponent::B, 165), "DAPI", {}},
            {&fitc, fitcSettings, "FITC", calibrated(0.25e-6, 2)},
            {&tritc, tritcSettings, "TRITC", calibrated(1e-6, 1)},
        };
    }
};

// Reads by memory row, which starts at the picture's bottom, not by picture row.
int planeAt(const Image& plane, int x, int memoryRow) {
    return plane.memRow(memoryRow)[x];
}

TEST(ChannelStackTest, PlanesAreToneAndShiftWithoutColour) {
    ThreeDyes dyes;
    const ChannelStack stack = makeChannelStack(dyes.channels);
    ASSERT_TRUE(stack.ok()) << stack.error;
    ASSERT_EQ(stack.planes.size(), 3u);
    // Brightness 10 adds 10 * 255 / 100 = 25 with integer division, so entry 100 of FITC's table
    // is 125.
    const int raised = planeTable(dyes.channels[1].settings)[100];
    EXPECT_EQ(raised, 100 + 10 * 255 / 100);
    struct Probe {
        int plane, x, row, value;
    };
    const Probe probes[] = {
        {0, 0, 0, 77},      // a grey source gives its value
        {0, 1, 0, 0},       //
        {1, 0, 0, raised},  // the green component through the tone table, not tinted
        {1, 5, 3, planeTable(dyes.channels[1].settings)[2]},
        {2, 1, 0, 0},   // below and left of the shifted channel: empty
        {2, 2, 1, 50},  // its first pixel, moved right 2 and up 1
        {2, 4, 2, 50},
        {2, 5, 2, 0},  // past its right edge
        {2, 2, 3, 0},  // above its top row
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "plane " << p.plane << " at " << p.x << "," << p.row);
        // Every plane, whatever its source's size or format, is Gray8 at the 6x4 size of the
        // largest channels.
        const Image& plane = stack.planes[static_cast<std::size_t>(p.plane)];
        EXPECT_EQ(plane.format(), PixelFormat::Gray8);
        EXPECT_EQ(plane.width(), 6);
        EXPECT_EQ(plane.height(), 4);
        EXPECT_EQ(planeAt(plane, p.x, p.row), p.value);
    }
    EXPECT_EQ(stack.names, (std::vector<std::string>{"DAPI", "FITC", "TRITC"}));
    // The planes carry no tint; each dye's colour travels separately in colours, here the
    // position's colour for DAPI and pure red for TRITC.
    EXPECT_EQ(stack.colours[0], colorOfPosition(165));
    EXPECT_EQ(stack.colours[2], (Rgb{255, 0, 0}));  // position 5 is hue 0
    ASSERT_TRUE(stack.calibration);
    EXPECT_EQ(*stack.calibration, (PictureCalibration{0.25e-6, 2}));
}

TEST(ChannelStackTest, StackRgbPagesShowTheirKeptPlanes) {
    // Source red is 90, green 60, blue 30. One kept plane gives that plane's value and its pure
    // colour; two or more give the luminance of the planes with cleared ones as 0, shown in white.
    const Image source = filled(2, 2, {30, 60, 90});
    struct Case {
        bool red, green, blue;
        int value;
        Rgb colour;
    };
    const Case cases[] = {
        {true, false, false, 90, {255, 0, 0}},
        {false, false, true, 30, {0, 0, 255}},
        {true, true, true, luminanceOf(90, 60, 30), {255, 255, 255}},
        {true, true, false, luminanceOf(90, 60, 0), {255, 255, 255}},
    };
    for (const Case& c : cases) {
        ChannelSettings s;
        s.inputRed = c.red;
        s.inputGreen = c.green;
        s.inputBlue = c.blue;
        const StackChannel channel{&source, s, "ch", {}};
        // {&channel, 1} passes a one-element range over the single channel.
        const ChannelStack stack = makeChannelStack({&channel, 1});
        ASSERT_TRUE(stack.ok());
        EXPECT_EQ(planeAt(stack.planes[0], 1, 1), c.value);
        EXPECT_EQ(stack.colours[0], c.colour);
    }
}

TEST(ChannelStackTest, RefusesWhatCannotBeSavedWithAReason) {
    const Image picture = filled(2, 2, {1, 2, 3});
    const Image rgba;  // no picture
    const StackChannel good{&picture, {}, "A", {}};
    const StackChannel empty{&rgba, {}, "B", {}};
    const std::vector<StackChannel> ten(10, good);
    const std::vector<StackChannel> nine(9, good);
    struct Case {
        const char* what;
        std::vector<StackChannel> channels;
        const char* message;  // empty: saves
    };
    // Ten channels are refused and nine accepted, so nine is the limit; every refusal leaves the
    // planes empty and puts the quoted phrase in the error, for an empty picture the channel's
    // name in quotes.
    const Case cases[] = {
        {"none", {}, "No channel"},
        {"ten", ten, "at most 9"},
        {"an empty channel", {good, empty}, "\"B\" holds no picture"},
        {"nine", nine, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChannelStack stack = makeChannelStack(c.channels);
        if (*c.message == '\0') {
            EXPECT_TRUE(stack.ok()) << stack.error;
            EXPECT_EQ(stack.planes.size(), c.channels.size());
        } else {
            EXPECT_NE(stack.error.find(c.message), std::string::npos) << stack.error;
            EXPECT_TRUE(stack.planes.empty());
        }
    }
}

// Builds the three-dye stack, encodes it and writes the bytes unchanged in binary mode, returning
// the path; an encode failure is recorded by EXPECT_TRUE before the write.
std::string writeStack(const test::TempFolder& folder, const std::string& name) {
    ThreeDyes dyes;
    const EncodeResult file = encodeTiffPlanes(hyperstackTiff(makeChannelStack(dyes.channels)));
    EXPECT_TRUE(file.ok()) << file.message;
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()),
               static_cast<std::streamsize>(file.bytes.size()));
    return path;
}

// Reads a little-endian 32-bit value; the top byte is widened to uint32 first because shifting an
// int-promoted 255 left by 24 would overflow int.
std::uint32_t little32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

TEST(ChannelStackTest, LibtiffReadsThePlanesTheirColoursAndTheCalibration) {
    test::TempFolder folder;
    const std::string path = writeStack(folder, "channels.tif");
    // A null handler turns libtiff's warnings off, keeping them out of the test output.
    TIFFSetWarningHandler(nullptr);
    // The unique_ptr closes the file with TIFFClose on every exit, including a failed ASSERT.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(path.c_str(), "r"), TIFFClose);
    ASSERT_TRUE(tif);
    EXPECT_EQ(TIFFNumberOfDirectories(tif.get()), 3);
    char* description = nullptr;
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_IMAGEDESCRIPTION, &description));
    EXPECT_STREQ(description,
                 "ImageJ=1.11a\nimages=3\nchannels=3\nhyperstack=true\nmode=composite\n"
                 "unit=um\nloop=false\n");
    float x = 0;
    std::uint16_t unit = 0;
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &x));
    ASSERT_TRUE(TIFFGetField(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit));
    EXPECT_EQ(unit, RESUNIT_CENTIMETER);
    // The resolution is pixels per centimetre: 0.25e-6 m per pixel gives 1e-2 / 0.25e-6 = 40000,
    // and 1e4 / 40000 = 0.25 micrometres per pixel.
    EXPECT_NEAR(1e4 / x, 0.25, 1e-6);

    // The private metadata: a header of (type, count) pairs, then labels and colour tables.
    const TIFFField* countsField = nullptr;
    std::uint32_t countsLength = 0;
    std::uint32_t* counts = nullptr;
    std::uint32_t blobLength = 0;
    std::uint8_t* blob = nullptr;
    // The two private tags are described here so libtiff can return their values; with passcount
    // set, each TIFFGetField below takes a length pointer and then a data pointer.
    static const TIFFFieldInfo kFields[] = {
        {50838, -1, -1, TIFF_LONG, FIELD_CUSTOM, 1, 1, const_cast<char*>("IJMetaDataByteCounts")},
        {50839, -1, -1, TIFF_BYTE, FIELD_CUSTOM, 1, 1, const_cast<char*>("IJMetaData")}};
    countsField = TIFFFindField(tif.get(), 50838, TIFF_ANY);
    // If the open did not already know the counts tag, the definitions are merged and directory 0
    // is read again so the tags are parsed with them.
    if (countsField == nullptr) {
        TIFFMergeFieldInfo(tif.get(), kFields, 2);
        TIFFSetDirectory(tif.get(), 0);
    }
    ASSERT_TRUE(TIFFGetField(tif.get(), 50838, &countsLength, &counts));
    ASSERT_TRUE(TIFFGetField(tif.get(), 50839, &blobLength, &blob));
    ASSERT_EQ(countsLength, 7u);  // the header, 3 labels, 3 tables
    // The header is 4 bytes and then two (type, count) pairs of 8 bytes each, 20 in all; the
    // checks below read its first word, both words of the first pair and the type of the second.
    EXPECT_EQ(counts[0], 4u + 2 * 8);
    EXPECT_EQ(little32(blob), 0x494a494au);
    EXPECT_EQ(little32(blob + 4), 0x6c61626cu);
    EXPECT_EQ(little32(blob + 8), 3u);
    EXPECT_EQ(little32(blob + 12), 0x6c757473u);
    // Labels start right after the header; each character takes two bytes with the letter in the
    // first, so every second byte is read.
    const std::uint8_t* item = blob + counts[0];
    std::string dapi;
    for (std::uint32_t k = 0; k < counts[1]; k += 2) {
        dapi += static_cast<char>(item[k]);
    }
    EXPECT_EQ(dapi, "DAPI");
    // Skipping the three label lengths lands on the first colour table, DAPI's: 768 bytes, three
    // 256-entry ramps of red, green and blue.
    item += counts[1] + counts[2] + counts[3];
    const Rgb blue = colorOfPosition(165);
    EXPECT_EQ(counts[4], 768u);
    EXPECT_EQ(item[255], blue.red);  // red ramp's top, then green's and blue's
    EXPECT_EQ(item[511], blue.green);
    EXPECT_EQ(item[767], blue.blue);

    // Every plane is an 8-bit grey directory of the canvas size, top row first.
    for (int d = 0; d < 3; ++d) {
        ASSERT_TRUE(TIFFSetDirectory(tif.get(), static_cast<tdir_t>(d)));
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint16_t bits = 0;
        TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
        EXPECT_EQ(width, 6u);
        EXPECT_EQ(height, 4u);
        EXPECT_EQ(bits, 8);
    }
    std::uint8_t row[6];
    ASSERT_TRUE(TIFFSetDirectory(tif.get(), 0));
    ASSERT_GE(TIFFReadScanline(tif.get(), row, 3, 0), 0);  // bottom picture row
    // Scanline 3 is the file's last row yet holds the 77 set in memory row 0: the file stores rows
    // top first while memory rows start at the bottom.
    EXPECT_EQ(row[0], 77);
}

// The outside check: ImageJ opens the file as a three-channel composite in the dyes' colours,
// calibrated.
TEST(ChannelStackTest, ImageJOpensAComposite) {
    // Skipped rather than failed when either outside tool is absent.
    if (!testing_support::haveTool("imagej") || !testing_support::haveTool("xvfb-run")) {
        GTEST_SKIP() << "ImageJ or xvfb-run missing: install the Debian packages imagej, xvfb";
    }
    test::TempFolder folder;
    const std::string path = writeStack(folder, "channels.tif");
    // The macro prints one line: the channel count, whether the image is composite, each channel's
    // top LUT entry and slice label, then the unit and pixel width to six places.
    std::ofstream(folder / "check.ijm")
        << "open(getArgument());\n"
           "getDimensions(w, h, channels, slices, frames);\n"
           "s = \"channels=\" + channels + \" composite=\" + is(\"composite\");\n"
           "for (c = 1; c <= channels; c++) {\n"
           "  Stack.setChannel(c); getLut(r, g, b);\n"
           "  s = s + \" lut\" + c + \"=\" + r[255] + \",\" + g[255] + \",\" + b[255];\n"
           "  s = s + \" label\" + c + \"=\" + getInfo(\"slice.label\");\n"
           "}\n"
           "getPixelSize(unit, pw, ph);\n"
           "print(s + \" unit=\" + unit + \" width=\" + d2s(pw, 6));\n";
    // HOME points at the temporary folder so the run does not use the real home settings; the
    // timeout bounds a hung run and stderr is merged so a failure shows in the message.
    const std::string out = testing_support::commandOutput(
        "HOME='" + folder.path() + "' timeout 120 xvfb-run -a imagej -b '" +
        (folder / "check.ijm") + "' '" + path + "' 2>&1");
    const Rgb blue = colorOfPosition(165);
    const Rgb green = colorOfPosition(85);
    auto lut = [](int c, Rgb v) {
        return " lut" + std::to_string(c) + "=" + std::to_string(v.red) + "," +
               std::to_string(v.green) + "," + std::to_string(v.blue);
    };
    const std::string expected = "channels=3 composite=1" + lut(1, blue) + " label1=DAPI" +
                                 lut(2, green) + " label2=FITC" + lut(3, {255, 0, 0}) +
                                 " label3=TRITC unit=\xC2\xB5m width=0.250000";
    // Searched as a substring because the captured output may hold other lines around the printed
    // one.
    EXPECT_NE(out.find(expected), std::string::npos) << "expected: " << expected << "\n" << out;
}

}  // namespace
}  // namespace lumo
