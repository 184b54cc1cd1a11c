// What the saved files say about their pictures, end to end on the real frame: a shot saved
// automatically and with Save As, pictures opened and saved again in every format, retouched,
// merged, and a PNG. Each file is read back with the program's own decoders and, where
// installed, with exiftool and ImageJ; every value must be what the picture's record says.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/ui/main_frame.h"
#include "camera/kro_ctrl2.h"
#include "flow/file_input.h"
#include "frame_fixture.h"
#include "imaging/image_file.h"
#include "imaging/tiff_codec.h"
#include "merge/ui/channel_page.h"
#include "merge/ui/merge_dialog.h"
#include "retouch/ui/retouch_dialog.h"
#include "retouch/ui/retouch_dialog_editor.h"
#include "retouch/ui/retouch_preview.h"
#include "retouch/ui/size_page.h"
#include "support/capture_fixtures.h"
#include "support/outside_tools.h"
#include "support/png_writer.h"

namespace lumo {

using testing_support::commandOutput;
using testing_support::haveTool;
namespace {

// What a file should say: the record's time taken (empty: none), exposure, whether Make and
// Model name the camera, and the pixel size in micrometres (none: uncalibrated).
struct Expected {
    std::string taken;
    std::optional<ExifRational> exposure;
    bool camera = false;
    std::optional<double> micrometres;
};

struct Row {
    std::string what;
    std::string path;
    Expected expected;
};

// The Exif fields of a file: its own, or for BMP and JPEG 2000 its thumbnail's.
std::string exifHolder(const std::string& path) {
    const ImageFileType type = imageFileTypeFromPath(path);
    return type == ImageFileType::Bmp || type == ImageFileType::Jp2 ? thumbnailPathFor(path) : path;
}

using PictureRecordOnFrameTest = FrameFixture;

TEST_F(PictureRecordOnFrameTest, EverySavedFileSaysWhatItsPictureRecordSays) {
    writeProgramIni("FineMode=0\nQuickPhotoMode=10\nAutoSave=1\nFileFormat=4\n");
    CMainFrame& frame = start();
    // Calibration 2 selected: optical, objective 10x: 0.215 um per Fine pixel, 0.645 per Quick.
    ScaleRecord optical = doc_->Scale(2);
    optical.method = 0;
    optical.objectiveMagnification = 10.0;
    optical.intermediateMagnification = 1.0;
    ASSERT_TRUE(doc_->SetScale(2, optical));
    doc_->m_ScaleSelect = 2;
    // The shot is taken at a known time, long before any file is written.
    doc_->SetWallClock(testing_support::fixedTime);
    const std::string taken = "2026:03:05 14:07:09";
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    ASSERT_EQ(capture(frame, false), 1);
    ASSERT_TRUE(waitUntilIdle(frame));
    const ExifRational exposure = exposureFraction(160, doc_->ExposureScale());
    const Expected shot{taken, exposure, true, 0.645};
    std::vector<Row> rows{{"shot auto-saved", path("img/Img_001.tif"), shot}};

    FileCommands& files = *frame.Files();
    auto saveAs = [&](const std::string& name) {
        static const std::map<std::string, int> kTypes{
            {"jpg", 0}, {"bmp", 1}, {"tif", 2}, {"jp2", 3}};
        const std::string target = path("img/" + name);
        const int type = kTypes.at(name.substr(name.rfind('.') + 1));
        files.chooseSaveAs = [target, type](int, int, const QString&) {
            return std::optional<FileCommands::SaveAsChoice>(
                FileCommands::SaveAsChoice{QString::fromStdString(target), type, 0});
        };
        EXPECT_EQ(files.SaveAs(), 1) << name;
        EXPECT_TRUE(waitUntilIdle(frame));
        return target;
    };
    auto open = [&](const std::string& file) {
        frame.chooseOpenPath = [file](const QString&) { return QString::fromStdString(file); };
        frame.Action(action::kOpen)->trigger();
        EXPECT_TRUE(waitUntilIdle(frame));
        EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded) << file;
    };

    // The shot saved again later keeps its time taken: the save's own time is not it.
    const char* kFormats[] = {"jpg", "tif", "bmp", "jp2"};
    for (const char* format : kFormats) {
        rows.push_back(
            {std::string("shot Save As ") + format, saveAs(std::string("shot.") + format), shot});
    }

    // Every format opened and saved again in every format. A calibration that only the
    // capture text carries is read back with its two decimals.
    for (const char* from : kFormats) {
        open(path(std::string("img/shot.") + from));
        Expected reopened = shot;
        if (std::string(from) != "tif") {
            reopened.micrometres = 0.65;
        }
        for (const char* to : kFormats) {
            const std::string name = std::string("re_") + from + "." + to;
            rows.push_back(
                {std::string("reopened ") + from + " saved as " + to, saveAs(name), reopened});
        }
    }

    // Retouched: a crop and a quarter turn keep the pixel size, halving the sides doubles it.
    // Questions are answered yes; the program's own set-up (File Merge) stays.
    frame.RetouchEditor().SetConfigure(
        [own = frame.RetouchEditor().Configure()](CKroRetouchDlg& dialog) {
            if (own) {
                own(dialog);
            }
            dialog.setAsk([](CKroRetouchDlg::Question) { return true; });
        });
    auto retouch = [&](const std::function<void(CKroRetouchDlg&)>& edit) {
        open(path("img/shot.tif"));
        frame.Action(action::kRetouch)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }));
        CKroRetouchDlg* dialog = frame.RetouchEditor().Dialog();
        edit(*dialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->busy(); }, 60000));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntilIdle(frame));
    };
    retouch([](CKroRetouchDlg& dialog) {
        RetouchPreview* preview = dialog.preview();
        QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(60, 30));
        QTest::mouseMove(preview, QPoint(200, 150));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(200, 150));
        dialog.action("crop")->trigger();
    });
    rows.push_back({"retouched: crop", saveAs("crop.tif"), shot});
    retouch([](CKroRetouchDlg& dialog) { dialog.action("rotate90cw")->trigger(); });
    rows.push_back({"retouched: 90 degree turn", saveAs("turn.tif"), shot});
    const int shotWidth = loadImageFile(path("img/shot.tif")).image.width();
    retouch([](CKroRetouchDlg& dialog) {
        dialog.sizePage()->combo()->setCurrentIndex(2);
        emit dialog.sizePage()->combo()->activated(2);
        QTest::mouseClick(dialog.sizePage()->applyButton(), Qt::LeftButton);
    });
    EXPECT_EQ(frame.Buffers().GetCurrentStill().width(), shotWidth / 2);
    rows.push_back({"retouched: resize 50 %", saveAs("half.tif"), {taken, exposure, true, 1.29}});

    // A PNG (16 bits per sample, no capture data), opened after the calibrated shot and saved:
    // no calibration, no dates; its reduction to 8 bits is said once.
    testing_support::PngLayout layout{8, 6, 16, 2, std::vector<std::uint8_t>(8 * 6 * 6, 0x80)};
    const std::vector<std::uint8_t> png = testing_support::pngBytes(layout);
    writeFile("img/scan.png", std::string(png.begin(), png.end()));
    open(path("img/scan.png"));
    rows.push_back({"PNG opened and saved", saveAs("png.tif"), {}});
    saveAs("png_again.jpg");
    ASSERT_EQ(presenter_.messages.size(), 1u);
    EXPECT_NE(presenter_.messages[0].find("8-bit"), std::string::npos) << presenter_.messages[0];

    // Merged: the composite takes the first channel's record; channels without capture data
    // give it none, never that of the picture opened last (the calibrated shot).
    for (const char* name : {"grey_a.tif", "grey_b.tif"}) {
        Image grey = Image::create(40, 30, PixelFormat::Gray8);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                grey.row(y)[x] = static_cast<std::uint8_t>(x * 6 + (name[5] == 'a' ? 0 : 30));
            }
        }
        const EncodeResult encoded = encodeTiff(grey);
        ASSERT_TRUE(encoded.ok());
        writeFile("img/" + std::string(name),
                  std::string(encoded.bytes.begin(), encoded.bytes.end()));
    }
    auto merge = [&](const std::vector<std::string>& channels) {
        open(path("img/shot.tif"));
        frame.Action(action::kRetouch)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.RetouchEditor().Dialog() != nullptr; }));
        frame.RetouchEditor().Dialog()->action("fileMerge")->trigger();
        MergeDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = frame.findChild<MergeDialog*>();
                return dialog != nullptr && dialog->isVisible() && !dialog->composite().isNull();
            },
            20000);
        EXPECT_TRUE(shown) << (dialog != nullptr) << " "
                           << static_cast<int>(frame.Operations().State());
        if (dialog == nullptr) {
            return std::string();
        }
        for (std::size_t i = 0; i < channels.size(); ++i) {
            ChannelPage* page = dialog->page(static_cast<int>(i));
            // The dialog may still be reading its first picture into the channel.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return page->loadFile(QString::fromStdString(channels[i])); }, 20000));
            QSignalSpy loaded(page, &ChannelPage::loadFinished);
            EXPECT_TRUE(loaded.wait(20000));
        }
        dialog->save();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isSaving(); }, 60000));
        const std::string saved = doc_->GetSavePath();
        dialog->reject();
        EXPECT_TRUE(waitUntilIdle(frame));
        return saved;
    };
    rows.push_back({"merged from channels without capture data",
                    merge({path("img/grey_a.tif"), path("img/grey_b.tif")}),
                    {}});
    rows.push_back({"merged from calibrated channels",
                    merge({path("img/shot.tif"), path("img/grey_b.tif")}), shot});
    EXPECT_TRUE(presenter_.errors.empty());

    const bool exiftool = haveTool("exiftool");
    if (!exiftool) {
        std::printf("exiftool is not installed: its column is not checked\n");
    }
    std::vector<const Row*> tiffs;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what + " (" + row.path + ")");
        const Expected& e = row.expected;
        // The program's own reading: the record the file input makes of it.
        const DecodeResult decoded = loadImageFile(row.path);
        ASSERT_TRUE(decoded.ok()) << decoded.message;
        const PictureRecord record = CKroFileInput::RecordOfFile(row.path, decoded);
        EXPECT_EQ(record.taken, e.taken);
        EXPECT_EQ(record.exposure, e.exposure);
        EXPECT_EQ(record.make, e.camera ? kCameraMake : "");
        EXPECT_EQ(record.model, e.camera ? kCameraModel : "");
        EXPECT_EQ(record.calibration.has_value(), e.micrometres.has_value());
        if (record.calibration && e.micrometres) {
            // Outside a TIFF the calibration is carried by the capture text, to two decimals.
            const bool tiff = imageFileTypeFromPath(row.path) == ImageFileType::Tiff;
            EXPECT_NEAR(record.calibration->metresPerPixel * 1e6, *e.micrometres,
                        tiff ? 1e-6 : 0.0051);
            EXPECT_EQ(record.calibration->unit, 2);
        }
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(readFileBytes(exifHolder(row.path), bytes), CodecStatus::Ok);
        const std::optional<ExifFields> exif = readExifFields(bytes);
        ASSERT_TRUE(exif.has_value());
        EXPECT_EQ(exif->dateTimeOriginal.value_or(""), e.taken);
        EXPECT_EQ(exif->dateTimeDigitized.value_or(""), e.taken);
        EXPECT_TRUE(exif->software.has_value() && exif->software->starts_with("Lumo1c "));
        if (imageFileTypeFromPath(row.path) == ImageFileType::Tiff) {
            tiffs.push_back(&row);
        }

        if (exiftool) {
            const std::string out = commandOutput(
                "exiftool -s -s -DateTimeOriginal -CreateDate -ExposureTime -Make -Model "
                "-Software -Warning '" +
                exifHolder(row.path) + "'");
            EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
            EXPECT_EQ(out.find("DateTimeOriginal: " + e.taken + "\n") != std::string::npos,
                      !e.taken.empty())
                << out;
            EXPECT_EQ(out.find("CreateDate: " + e.taken + "\n") != std::string::npos,
                      !e.taken.empty())
                << out;
            EXPECT_EQ(out.find("ExposureTime: 1/") != std::string::npos, e.exposure.has_value())
                << out;
            EXPECT_EQ(out.find(std::string("Make: ") + kCameraMake) != std::string::npos, e.camera)
                << out;
            EXPECT_NE(out.find("Software: Lumo1c "), std::string::npos) << out;
        }
    }

    // ImageJ reads the calibration of every TIFF: the pixel size in micrometres, or pixels.
    if (!haveTool("imagej") || !haveTool("xvfb-run")) {
        std::printf("ImageJ is not installed: its column is not checked\n");
        return;
    }
    std::ofstream list(dir_ / "tiffs.txt");
    for (const Row* row : tiffs) {
        list << row->path << "\n";
    }
    list.close();
    std::ofstream(dir_ / "size.ijm")
        << "files = split(File.openAsString(getArgument()), \"\\n\");\n"
           "for (i = 0; i < files.length; i++) {\n"
           "  open(files[i]);\n"
           "  getPixelSize(unit, pw, ph);\n"
           "  print(\"file=\" + files[i] + \" unit=\" + unit + \" width=\" + d2s(pw, 6));\n"
           "  close();\n"
           "}\n";
    const std::string out = commandOutput(
        "HOME='" + dir_.string() + "' timeout 300 xvfb-run -a imagej -b '" +
        (dir_ / "size.ijm").string() + "' '" + (dir_ / "tiffs.txt").string() + "' 2>&1");
    for (const Row* row : tiffs) {
        SCOPED_TRACE(row->what);
        const auto at = out.find("file=" + row->path + " ");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const auto unit = line.find(" unit=");
        const auto width = line.find(" width=");
        ASSERT_TRUE(unit != std::string::npos && width != std::string::npos) << line;
        const std::string unitText = line.substr(unit + 6, width - unit - 6);
        const double size = std::stod(line.substr(width + 7));
        if (row->expected.micrometres) {
            EXPECT_EQ(unitText, "\xC2\xB5m") << line;
            EXPECT_NEAR(size, *row->expected.micrometres, 1e-5) << line;
        } else {
            EXPECT_TRUE(unitText == "pixels" || unitText == "pixel") << line;
            EXPECT_NEAR(size, 1.0, 1e-9) << line;
        }
    }
}

}  // namespace
}  // namespace lumo
