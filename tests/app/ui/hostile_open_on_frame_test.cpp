// Broken and hostile pictures through File Open of the running program: each has one expected
// outcome, the picture with its size and pixels or the 120 message with its sub-code, and
// none crashes, hangs or allocates without bound.

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app/ui/frame_fixture.h"
#include "imaging/image_file.h"
#include "support/picture_compare.h"

namespace lumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void set16be(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void set32be(Bytes& b, std::size_t at, std::uint32_t v) {
    set16be(b, at, v >> 16);
    set16be(b, at + 2, v & 0xFFFF);
}

// A little-endian TIFF whose directories all point at one uncompressed strip at offset 8.
struct TiffField {
    std::uint16_t tag;
    std::uint16_t type;  // 3 SHORT, 4 LONG
    std::vector<std::uint32_t> values;
};
using TiffIfd = std::vector<TiffField>;

Bytes tiffFile(const std::vector<TiffIfd>& ifds, const Bytes& strip, bool loopBack = false) {
    auto sizeOf = [](const TiffField& f) { return f.values.size() * (f.type == 3 ? 2u : 4u); };
    std::uint32_t pos = 8 + static_cast<std::uint32_t>((strip.size() + 1) & ~std::size_t{1});
    std::vector<std::uint32_t> offsets;
    for (const TiffIfd& ifd : ifds) {
        offsets.push_back(pos);
        pos += 2 + 12 * static_cast<std::uint32_t>(ifd.size()) + 4;
        for (const TiffField& f : ifd) {
            if (sizeOf(f) > 4) {
                pos += static_cast<std::uint32_t>((sizeOf(f) + 1) & ~std::size_t{1});
            }
        }
    }
    Bytes b = {'I', 'I', 42, 0};
    put32(b, offsets.empty() ? 0 : offsets[0]);
    b.insert(b.end(), strip.begin(), strip.end());
    if (b.size() % 2 != 0) {
        b.push_back(0);
    }
    for (std::size_t i = 0; i < ifds.size(); ++i) {
        const TiffIfd& ifd = ifds[i];
        put16(b, static_cast<std::uint32_t>(ifd.size()));
        std::uint32_t extra = offsets[i] + 2 + 12 * static_cast<std::uint32_t>(ifd.size()) + 4;
        Bytes extras;
        for (const TiffField& f : ifd) {
            put16(b, f.tag);
            put16(b, f.type);
            put32(b, static_cast<std::uint32_t>(f.values.size()));
            Bytes value;
            for (std::uint32_t v : f.values) {
                f.type == 3 ? put16(value, v) : put32(value, v);
            }
            if (value.size() <= 4) {
                value.resize(4, 0);
                b.insert(b.end(), value.begin(), value.end());
            } else {
                put32(b, extra);
                if (value.size() % 2 != 0) {
                    value.push_back(0);
                }
                extras.insert(extras.end(), value.begin(), value.end());
                extra += static_cast<std::uint32_t>(value.size());
            }
        }
        const bool last = i + 1 == ifds.size();
        put32(b, !last ? offsets[i + 1] : loopBack ? offsets[0] : 0);
        b.insert(b.end(), extras.begin(), extras.end());
    }
    return b;
}

TiffIfd tiffIfd(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> bits,
                std::uint32_t photometric, std::uint32_t stripBytes) {
    const auto samples = static_cast<std::uint32_t>(bits.size());
    return {{256, 4, {width}},   {257, 4, {height}},      {258, 3, std::move(bits)},
            {259, 3, {1}},       {262, 3, {photometric}}, {273, 4, {8}},
            {277, 3, {samples}}, {278, 4, {height}},      {279, 4, {stripBytes}},
            {284, 3, {1}}};
}

Bytes pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) {
        b[i] = static_cast<std::uint8_t>(i * 7 + (i >> 5));
    }
    return b;
}

// What jpegFile() compresses: smooth ramps, a different one in each channel, so that a lossy
// copy stays close and a channel swap or a garbled decode does not.
Image rampPicture() {
    Image image = Image::create(64, 48, PixelFormat::BGR24);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* px = image.row(y) + 3 * x;
            px[0] = static_cast<std::uint8_t>(40 + 2 * x);
            px[1] = static_cast<std::uint8_t>(60 + 3 * y);
            px[2] = static_cast<std::uint8_t>(230 - 2 * x - y);
        }
    }
    return image;
}

// The ramps as a 64 x 48 colour JPEG, progressive or arithmetic-coded as asked.
Bytes jpegFile(bool progressive, bool arithmetic) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = 64;
    cinfo.image_height = 48;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    const Image ramp = rampPicture();
    Bytes row(64 * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* bgr = ramp.row(static_cast<int>(cinfo.next_scanline));
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = bgr[i - i % 3 + 2 - i % 3];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// The offset of the first marker `code` of a JPEG, 0 when there is none.
std::size_t jpegMarker(const Bytes& b, std::uint8_t code) {
    for (std::size_t i = 2; i + 1 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == code) {
            return i;
        }
    }
    return 0;
}

// The 64 x 48 picture the program's own encoders write in every format below.
Image sourcePicture() {
    Image image = Image::create(64, 48, PixelFormat::BGR24);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64 * 3; ++x) {
            image.row(y)[x] = static_cast<std::uint8_t>(x * 5 + y * 3);
        }
    }
    return image;
}

Bytes encoded(ImageFileType type) {
    return encodeImage(sourcePicture(), type, 2, nullptr).bytes;
}

// The codestream inside a JP2 file's jp2c box.
Bytes codestreamOf(const Bytes& jp2) {
    for (std::size_t i = 0; i + 8 <= jp2.size(); ++i) {
        if (jp2[i + 4] == 'j' && jp2[i + 5] == 'p' && jp2[i + 6] == '2' && jp2[i + 7] == 'c') {
            return Bytes(jp2.begin() + static_cast<std::ptrdiff_t>(i + 8), jp2.end());
        }
    }
    return {};
}

Bytes truncated(Bytes b, std::size_t keep) {
    b.resize(std::min(keep, b.size()));
    return b;
}

Bytes bmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bits) {
    Bytes b = {'B', 'M'};
    put32(b, 54 + 64);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, bits);
    for (int i = 0; i < 6; ++i) {
        put32(b, 0);
    }
    const Bytes body = pattern(64);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

long peakResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// One file and what File Open must make of it: the picture (its size, and its pixels within
// `tolerance` of `source`, or exactly the pixels given) or the 120 message with `subCode`.
struct Pixel {
    int x, y;
    std::uint8_t blue, green, red;
};
struct Hostile {
    std::string name;
    Bytes bytes;
    int subCode = 0;  // the 120 message's; 0 when the file opens
    int width = 0, height = 0;
    Image source = {};     // what a lossy file was made from
    double tolerance = 0;  // mean difference from source allowed
    std::vector<Pixel> pixels = {};
};

Hostile refused(std::string name, Bytes bytes, int subCode) {
    return {std::move(name), std::move(bytes), subCode};
}
Hostile opensLike(std::string name, Bytes bytes, Image source, double tolerance) {
    return {std::move(name), std::move(bytes), 0,        source.width(),
            source.height(), source,           tolerance};
}
Hostile opensWith(std::string name, Bytes bytes, int width, int height, std::vector<Pixel> pixels) {
    return {std::move(name), std::move(bytes), 0, width, height, Image(), 0, std::move(pixels)};
}

Bytes dataFile(const std::string& name) {
    std::ifstream in(std::string(LUMO_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Sub-codes of the 120 message: 3 not a picture of a known kind, 4 damaged or unsupported
// data, 5 a size beyond the program's caps.
std::vector<Hostile> hostileFiles() {
    const Bytes jpeg = encoded(ImageFileType::Jpeg);
    const Bytes tiff = encoded(ImageFileType::Tiff);
    const Bytes bmp = encoded(ImageFileType::Bmp);
    const Bytes jp2 = encoded(ImageFileType::Jp2);
    // The strips below hold pattern(): pixel 0 is R 0, G 7, B 14; pixel 15 of the 4 x 4
    // picture R 60, G 67, B 74 (byte i is i * 7 + i / 32, modulo 256).
    const std::vector<Pixel> firstAndLastOf4x4 = {{0, 0, 14, 7, 0}, {3, 3, 74, 67, 60}};
    std::vector<Hostile> files = {
        refused("empty.jpg", {}, 3),
        refused("text.jpg", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, 3),
        opensLike("jpeg_named.tif", jpeg, sourcePicture(), 4),
        refused("magic_only.tif", {'I', 'I', 42, 0}, 3),
        refused("jpeg_half.jpg", truncated(jpeg, jpeg.size() / 2), 4),
        refused("jpeg_header_only.jpg", truncated(jpeg, jpegMarker(jpeg, 0xDA) + 4), 4),
        refused("tiff_half.tif", truncated(tiff, tiff.size() / 2), 4),
        refused("bmp_half.bmp", truncated(bmp, bmp.size() / 2), 4),
        refused("jp2_half.jp2", truncated(jp2, jp2.size() / 2), 5),
        opensLike("jpeg_progressive.jpg", jpegFile(true, false), rampPicture(), 4),
        opensLike("jpeg_arithmetic.jpg", jpegFile(false, true), rampPicture(), 4),
        opensLike("jpeg_progressive_arithmetic.jpg", jpegFile(true, true), rampPicture(), 4),
        opensLike("codestream.jp2", codestreamOf(jp2), sourcePicture(), 4),
        refused("codestream_half.jp2", truncated(codestreamOf(jp2), codestreamOf(jp2).size() / 2),
                5),
        refused("bmp_huge.bmp", bmpHeader(60000, 60000, 24), 5),
        refused("bmp_just_under_cap.bmp", bmpHeader(16000, 16000, 24), 4),
        refused("bmp_most_negative_height.bmp", bmpHeader(64, INT32_MIN, 24), 4),
        refused("bmp_zero_width.bmp", bmpHeader(0, 16, 24), 4),
        refused("bmp_bits_7.bmp", bmpHeader(8, 8, 7), 4),
        // 16-bit samples keep their high byte: the first pixel's samples are 0x0700, 0x150E
        // and 0x231C.
        opensWith("tiff_16bit.tif",
                  tiffFile({tiffIfd(8, 8, {16, 16, 16}, 2, 8 * 8 * 6)}, pattern(8 * 8 * 6)), 8, 8,
                  {{0, 0, 35, 21, 7}}),
        // C 0, M 7, Y 14, K 21: each colour is (255 - K) * (255 - ink) / 255, rounded down.
        opensWith("tiff_cmyk.tif",
                  tiffFile({tiffIfd(8, 8, {8, 8, 8, 8}, 5, 8 * 8 * 4)}, pattern(8 * 8 * 4)), 8, 8,
                  {{0, 0, 221, 227, 234}}),
        refused("tiff_huge.tif",
                tiffFile({tiffIfd(1000000, 1000000, {8, 8, 8}, 2, 64)}, pattern(64)), 5),
        refused("tiff_just_under_cap.tif",
                tiffFile({tiffIfd(16000, 16000, {8, 8, 8}, 2, 64)}, pattern(64)), 4),
        refused("tiff_zero_size.tif", tiffFile({tiffIfd(0, 0, {8, 8, 8}, 2, 0)}, {}), 4),
        // The strip's declared length runs past the end, but the 8 x 8 pixels are all there.
        opensWith("tiff_strip_past_end.tif",
                  tiffFile({tiffIfd(8, 8, {8, 8, 8}, 2, 1u << 30)}, pattern(8 * 8 * 3)), 8, 8,
                  {{0, 0, 14, 7, 0}, {7, 7, 62, 55, 48}}),
        opensWith(
            "tiff_ifd_loop.tif",
            tiffFile(std::vector<TiffIfd>(3, tiffIfd(4, 4, {8, 8, 8}, 2, 48)), pattern(48), true),
            4, 4, firstAndLastOf4x4),
        opensWith(
            "tiff_20000_ifds.tif",
            tiffFile(std::vector<TiffIfd>(20000, tiffIfd(4, 4, {8, 8, 8}, 2, 48)), pattern(48)), 4,
            4, firstAndLastOf4x4),
        // A white 1 x 1 picture whose eXIf chunk after the pixels declares 1.27 GB.
        opensWith("png_exif_length_past_end.png", dataFile("hostile/png_exif_length_past_end.png"),
                  1, 1, {{0, 0, 255, 255, 255}}),
    };
    // Declared sizes beyond every cap and zero in the frame headers of good files.
    const std::size_t sof = jpegMarker(jpeg, 0xC0);
    for (const auto& [name, width, height, subCode] :
         {std::tuple{"jpeg_huge.jpg", 65500u, 65500u, 5},
          std::tuple{"jpeg_under_cap.jpg", 16000u, 16000u, 4},
          std::tuple{"jpeg_zero_height.jpg", 64u, 0u, 4}}) {
        Bytes b = jpeg;
        set16be(b, sof + 5, height);
        set16be(b, sof + 7, width);
        files.push_back(refused(name, b, subCode));
    }
    Bytes stream = codestreamOf(jp2);
    set32be(stream, 8, 0xFFFFFFF0u);   // SIZ Xsiz
    set32be(stream, 12, 0xFFFFFFF0u);  // SIZ Ysiz
    files.push_back(refused("codestream_huge.jp2", stream, 5));
    return files;
}

using HostileOpenOnFrameTest = FrameFixture;

TEST_F(HostileOpenOnFrameTest, EachFileOpensOrGivesItsMessage) {
    writeProgramIni();
    CMainFrame& frame = start();
    ASSERT_TRUE(waitForLiveFrames(frame, 1));
    // The eleventh report of one code in a row ends the program. Each file here stands alone:
    // a report of code 0 (no message) ends the streak before it.
    int exits = 0;
    frame.ErrorControl()->setExitAction([&exits](int) { ++exits; });
    const std::filesystem::path folder = dir_ / "hostile";
    std::filesystem::create_directories(folder);
    const std::vector<Hostile> files = hostileFiles();
    const long peakBefore = peakResidentKiB();
    for (const Hostile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = (folder / file.name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()),
                   static_cast<std::streamsize>(file.bytes.size()));
        frame.ErrorControl()->Report(0, 0);
        const std::size_t errorsBefore = presenter_.errors.size();
        frame.chooseOpenPath = [&](const QString&) { return QString::fromStdString(path); };
        frame.Action(action::kOpen)->trigger();
        ASSERT_TRUE(waitUntilIdle(frame));
        if (file.subCode != 0) {
            ASSERT_EQ(presenter_.errors.size(), errorsBefore + 1) << "the file opened";
            EXPECT_EQ(presenter_.errors.back(), std::make_pair(120, file.subCode));
        } else {
            ASSERT_EQ(presenter_.errors.size(), errorsBefore)
                << "refused with " << presenter_.errors.back().first << ":"
                << presenter_.errors.back().second;
            EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded);
            const Image still = frame.Buffers().GetCurrentStill();
            ASSERT_FALSE(still.isNull());
            ASSERT_EQ(still.width(), file.width);
            ASSERT_EQ(still.height(), file.height);
            if (!file.source.isNull()) {
                EXPECT_LE(test::meanDifference(still, file.source), file.tolerance);
            }
            for (const Pixel& p : file.pixels) {
                // A grey picture stays grey: its one sample stands for all three.
                const bool grey = still.format() == PixelFormat::Gray8;
                const std::uint8_t* px = still.row(p.y) + (grey ? 1 : 3) * p.x;
                const std::vector<int> got =
                    grey ? std::vector<int>(3, px[0]) : std::vector<int>(px, px + 3);
                EXPECT_EQ(got, (std::vector<int>{p.blue, p.green, p.red}))
                    << "pixel " << p.x << ", " << p.y;
            }
        }
        EXPECT_TRUE(frame.isEnabled());
    }
    EXPECT_EQ(exits, 0);
    // The caps hold, and no file costs a picture at the cap (768 MB) before its data is found
    // short. About 65 MiB under ASan; the bound leaves room for the larger shadow of a
    // ThreadSanitizer build.
    const long grownKiB = peakResidentKiB() - peakBefore;
    std::cout << "peak memory grew by " << grownKiB / 1024 << " MiB\n";
    EXPECT_LT(grownKiB, 512L * 1024) << "KiB";
    EXPECT_TRUE(waitForLiveFrames(frame, 1));
}

}  // namespace
}  // namespace lumo
