// Broken and hostile pictures through File Open of the running program: each either opens or
// gives its 120 message, never a crash, a hang or a runaway allocation.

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
#include <string>
#include <tuple>
#include <vector>

#include "app/ui/frame_fixture.h"
#include "imaging/image_file.h"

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

// A 64 x 48 colour JPEG, progressive or arithmetic-coded as asked.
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
    const Bytes row = pattern(64 * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = const_cast<JSAMPROW>(row.data());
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

Bytes encoded(ImageFileType type, int width = 64, int height = 48) {
    Image image = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 3; ++x) {
            image.row(y)[x] = static_cast<std::uint8_t>(x * 5 + y * 3);
        }
    }
    return encodeImage(image, type, 2, nullptr).bytes;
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

struct Hostile {
    std::string name;
    Bytes bytes;
};

std::vector<Hostile> hostileFiles() {
    const Bytes jpeg = encoded(ImageFileType::Jpeg);
    const Bytes tiff = encoded(ImageFileType::Tiff);
    const Bytes bmp = encoded(ImageFileType::Bmp);
    const Bytes jp2 = encoded(ImageFileType::Jp2);
    std::vector<Hostile> files = {
        {"empty.jpg", {}},
        {"text.jpg", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
        {"jpeg_named.tif", jpeg},
        {"magic_only.tif", {'I', 'I', 42, 0}},
        {"jpeg_half.jpg", truncated(jpeg, jpeg.size() / 2)},
        {"jpeg_header_only.jpg", truncated(jpeg, jpegMarker(jpeg, 0xDA) + 4)},
        {"tiff_half.tif", truncated(tiff, tiff.size() / 2)},
        {"bmp_half.bmp", truncated(bmp, bmp.size() / 2)},
        {"jp2_half.jp2", truncated(jp2, jp2.size() / 2)},
        {"jpeg_progressive.jpg", jpegFile(true, false)},
        {"jpeg_arithmetic.jpg", jpegFile(false, true)},
        {"jpeg_progressive_arithmetic.jpg", jpegFile(true, true)},
        {"codestream.jp2", codestreamOf(jp2)},
        {"codestream_half.jp2", truncated(codestreamOf(jp2), codestreamOf(jp2).size() / 2)},
        {"bmp_huge.bmp", bmpHeader(60000, 60000, 24)},
        {"bmp_just_under_cap.bmp", bmpHeader(16000, 16000, 24)},
        {"bmp_most_negative_height.bmp", bmpHeader(64, INT32_MIN, 24)},
        {"bmp_zero_width.bmp", bmpHeader(0, 16, 24)},
        {"bmp_bits_7.bmp", bmpHeader(8, 8, 7)},
        {"tiff_16bit.tif",
         tiffFile({tiffIfd(8, 8, {16, 16, 16}, 2, 8 * 8 * 6)}, pattern(8 * 8 * 6))},
        {"tiff_cmyk.tif",
         tiffFile({tiffIfd(8, 8, {8, 8, 8, 8}, 5, 8 * 8 * 4)}, pattern(8 * 8 * 4))},
        {"tiff_huge.tif", tiffFile({tiffIfd(1000000, 1000000, {8, 8, 8}, 2, 64)}, pattern(64))},
        {"tiff_just_under_cap.tif",
         tiffFile({tiffIfd(16000, 16000, {8, 8, 8}, 2, 64)}, pattern(64))},
        {"tiff_zero_size.tif", tiffFile({tiffIfd(0, 0, {8, 8, 8}, 2, 0)}, {})},
        {"tiff_strip_past_end.tif",
         tiffFile({tiffIfd(8, 8, {8, 8, 8}, 2, 1u << 30)}, pattern(8 * 8 * 3))},
        {"tiff_ifd_loop.tif",
         tiffFile(std::vector<TiffIfd>(3, tiffIfd(4, 4, {8, 8, 8}, 2, 48)), pattern(48), true)},
        {"tiff_20000_ifds.tif",
         tiffFile(std::vector<TiffIfd>(20000, tiffIfd(4, 4, {8, 8, 8}, 2, 48)), pattern(48))},
    };
    // Declared sizes beyond every cap and zero in the frame headers of good files.
    const std::size_t sof = jpegMarker(jpeg, 0xC0);
    for (const auto& [name, width, height] : {std::tuple{"jpeg_huge.jpg", 65500u, 65500u},
                                              std::tuple{"jpeg_under_cap.jpg", 16000u, 16000u},
                                              std::tuple{"jpeg_zero_height.jpg", 64u, 0u}}) {
        Bytes b = jpeg;
        set16be(b, sof + 5, height);
        set16be(b, sof + 7, width);
        files.push_back({name, b});
    }
    Bytes stream = codestreamOf(jp2);
    set32be(stream, 8, 0xFFFFFFF0u);   // SIZ Xsiz
    set32be(stream, 12, 0xFFFFFFF0u);  // SIZ Ysiz
    files.push_back({"codestream_huge.jp2", stream});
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
    int opened = 0;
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
        std::string outcome;
        if (presenter_.errors.size() == errorsBefore) {
            EXPECT_EQ(doc_->GetImageState(), ImageState::Loaded);
            const Image still = frame.Buffers().GetCurrentStill();
            ASSERT_FALSE(still.isNull());
            outcome =
                "opened " + std::to_string(still.width()) + " x " + std::to_string(still.height());
            ++opened;
        } else {
            ASSERT_EQ(presenter_.errors.size(), errorsBefore + 1);
            EXPECT_EQ(presenter_.errors.back().first, 120);
            outcome = "message 120:" + std::to_string(presenter_.errors.back().second);
        }
        std::cout << "  " << file.name << " (" << file.bytes.size() << " bytes): " << outcome
                  << "\n";
        EXPECT_TRUE(frame.isEnabled());
    }
    std::cout << files.size() << " hostile files, " << opened << " opened\n";
    EXPECT_EQ(exits, 0);
    // Good pictures in unusual forms open.
    EXPECT_GE(opened, 5);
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
