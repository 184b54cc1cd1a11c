/*
 * Saves OME-TIFF files and checks them from both sides: three single pictures go through
 * savePicture and a three-channel merge goes through saveChannelStack. A Python script using
 * tifffile prints the series shape and axes and the OME-XML fields as one line, which must equal
 * each case's expected text. loadImageFile and CKroFileInput::RecordOfFile then read each file
 * back and must recover the date, the 1/12 exposure and any calibration. The test is skipped when
 * tifffile cannot be imported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "flow/file_input.h"
#include "imaging/image_file.h"
#include "merge/channel_stack.h"
#include "output/picture_save.h"
#include "support/capture_fixtures.h"
#include "support/outside_tools.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using testing_support::commandOutput;

// A 64 x 48 picture, coloured or grey, saved as an OME-TIFF the way the file output saves it.
SaveOutcome saveShot(const std::string& path, bool colour, bool fine,
                     std::optional<PictureCalibration> calibration) {
    SaveRequest request;
    request.picture = Image::create(64, 48, PixelFormat::BGR24);
    // For colour, each byte of a row gets i + y, so a pixel's three bytes differ. For grey, i / 3
    // gives each pixel three equal bytes. The largest value, 191 + 47 = 238, fits in a byte.
    for (int y = 0; y < 48; ++y) {
        for (int i = 0; i < 64 * 3; ++i) {
            request.picture.row(y)[i] = static_cast<std::uint8_t>(colour ? i + y : i / 3 + y);
        }
    }
    request.path = path;
    request.saveFormat = save_format::kOmeTiff;
    request.captureText.fine = fine;
    request.captureText.calibration = calibration;
    // The TIFF resolution is derived from the same calibration that goes into the text record.
    request.tiffResolution = tiffResolutionOf(calibration);
    request.captureText.savedAt = testing_support::fixedTime();
    request.captureText.dateTaken = "2026:03:05 14:07:01";
    request.captureText.exposure = ExifRational{1, 12};
    return savePicture(request);
}

// Three dyes on 6 x 4 pictures, the second calibrated, saved as the merge saves its channels.
std::string saveThreeChannels(const std::string& path) {
    Image grey = Image::create(6, 4, PixelFormat::Gray8);
    // One grey picture filled with 40 backs all three channels.
    std::memset(grey.bits(), 40, grey.byteSize());
    PictureRecord record;
    record.calibration = PictureCalibration{2.5e-9, 3};
    record.taken = "2026:03:05 14:07:01";
    record.exposure = ExifRational{1, 12};
    auto dye = [](int position) {
        ChannelSettings s;
        s.mode = MergeMode::MergeChannel;
        s.colorPosition = position;
        return s;
    };
    // Only the middle channel carries a record, so the date, exposure and calibration found in the
    // file can only come from it.
    const std::vector<StackChannel> channels = {{&grey, dye(165), "DAPI", {}},
                                                {&grey, dye(85), "FITC", record},
                                                {&grey, dye(5), "TRITC", {}}};
    // The test treats an empty string from saveChannelStack as success.
    return saveChannelStack(makeChannelStack(channels), path);
}

// What an outside reader makes of the file: the series' shape and axes, and the OME-XML's
// fields read with a plain XML parser.
constexpr const char* kReadScript = R"(
import sys, tifffile, xml.etree.ElementTree as ET
with tifffile.TiffFile(sys.argv[1]) as t:
    s = t.series[0]
    ns = {'o': 'http://www.openmicroscopy.org/Schemas/OME/2016-06'}
    root = ET.fromstring(t.ome_metadata)
    image = root.find('o:Image', ns)
    p = image.find('o:Pixels', ns)
    plane = p.find('o:Plane', ns)
    out = ['ome=%s' % t.is_ome, 'shape=%s' % 'x'.join(str(n) for n in s.shape), 'axes=' + s.axes,
           'size=%sx%sx%s' % (p.get('SizeX'), p.get('SizeY'), p.get('SizeC')),
           'pixel=%s%s' % (p.get('PhysicalSizeX'), p.get('PhysicalSizeXUnit')),
           'channels=' + ','.join('%s:%s:%s' % (c.get('Name'), c.get('Color'), c.get('SamplesPerPixel'))
                                  for c in p.findall('o:Channel', ns)),
           'date=' + image.find('o:AcquisitionDate', ns).text,
           'exposure=%s%s' % (plane.get('ExposureTime'), plane.get('ExposureTimeUnit')),
           'uuid=%d' % len(root.get('UUID')), 'tiffdata=%d' % len(p.findall('o:TiffData', ns))]
    print(' '.join(out))
)";

TEST(OmeTiffTest, OutsideReadersSeeTheRecordAndLumoReadsItBack) {
    const std::string python = "/usr/bin/python3";
    // The import check prints 1 only when tifffile loads; stderr is dropped, so a missing module
    // just yields other output.
    if (commandOutput(python + " -c 'import tifffile; print(1)' 2>/dev/null") != "1\n") {
        GTEST_SKIP() << "tifffile missing: install the Debian package python3-tifffile";
    }
    test::TempFolder folder;
    // The script is written next to the pictures and run as a file, with the picture path as its
    // argument.
    std::ofstream(folder / "read.py") << kReadScript;
    struct Case {
        const char* file;
        std::string expected;
        std::optional<PictureCalibration> calibration;
    };
    // Every file carries the 1/12 s exposure as a decimal and a 45-character UUID, and the date
    // appears in OME form with dashes and a T.
    const std::string common = " date=2026-03-05T14:07:01 exposure=0.0833333333333s uuid=45";
    // A colour picture is one RGB channel of 3 samples with axes YXS, and the grey quick picture
    // is a single Gray plane with axes YX. Uncalibrated files have no PhysicalSizeX or unit, which
    // the script prints as None twice. The merge stores one plane per dye, giving axes CYX and
    // three TiffData elements, and its calibration of 2.5e-9 m with unit 3 reads as 2.5 nm.
    const Case cases[] = {
        {"fine.ome.tif",
         "ome=True shape=48x64x3 axes=YXS size=64x48x3 pixel=NoneNone channels=RGB:-1:3" + common +
             " tiffdata=1",
         std::nullopt},
        {"quick.ome.tif",
         "ome=True shape=48x64 axes=YX size=64x48x1 pixel=NoneNone channels=Gray:-1:1" + common +
             " tiffdata=1",
         std::nullopt},
        {"calibrated.ome.tif",
         "ome=True shape=48x64x3 axes=YXS size=64x48x3 pixel=0.215\xC2\xB5m channels=RGB:-1:3" +
             common + " tiffdata=1",
         PictureCalibration{0.215e-6, 2}},
        {"merge.ome.tif",
         "ome=True shape=3x4x6 axes=CYX size=6x4x3 pixel=2.5nm channels=DAPI:65535:1,"
         "FITC:16711935:1,TRITC:-16776961:1" +
             common + " tiffdata=3",
         PictureCalibration{2.5e-9, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder / c.file;
        const std::string name = c.file;
        // The merge is written by saveThreeChannels. The quick case passes false for both colour
        // and fine, and the other two cases pass true.
        if (name == "merge.ome.tif") {
            ASSERT_EQ(saveThreeChannels(path), "");
        } else {
            ASSERT_TRUE(
                saveShot(path, name != "quick.ome.tif", name != "quick.ome.tif", c.calibration)
                    .error.ok());
        }
        const std::string out =
            commandOutput(python + " '" + (folder / "read.py") + "' '" + path + "' 2>&1");
        EXPECT_EQ(out, c.expected + "\n");

        // Lumo opens it (the first plane of a multichannel file) with its record.
        const DecodeResult opened = loadImageFile(path);
        ASSERT_TRUE(opened.ok()) << opened.message;
        // A multichannel file opens as its first 6 x 4 plane.
        EXPECT_EQ(opened.image.width(), name == "merge.ome.tif" ? 6 : 64);
        // The record comes back with a colon-separated date and an exact 1/12 fraction, even
        // though the file holds the exposure in decimal seconds.
        const PictureRecord record = CKroFileInput::RecordOfFile(path, opened);
        EXPECT_EQ(record.taken, "2026:03:05 14:07:01");
        ASSERT_TRUE(record.exposure);
        EXPECT_EQ(*record.exposure, (ExifRational{1, 12}));
        ASSERT_EQ(record.calibration.has_value(), c.calibration.has_value());
        if (c.calibration) {
            EXPECT_EQ(record.calibration->unit, c.calibration->unit);
            // The size passes through decimal text in the XML, so only near equality, within a
            // relative 1e-9, is required.
            EXPECT_NEAR(record.calibration->metresPerPixel, c.calibration->metresPerPixel,
                        c.calibration->metresPerPixel * 1e-9);
        }
    }
}

}  // namespace
}  // namespace lumo
