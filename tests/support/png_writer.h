/*
 * Builds a whole PNG byte stream from a PngLayout. pngBytes prefixes each packed row with a filter
 * byte and wraps the rows in a zlib stream of stored deflate blocks ending in its Adler-32
 * checksum. It then writes the signature and the chunks through putChunk, which frames each one
 * with its length and a CRC from pngCrc. Chunks go out as IHDR, PLTE, tRNS, eXIf, IDAT, IEND, and
 * each optional chunk appears only when its field is non-empty or set.
 */
#pragma once

// Writes small PNG files for tests, byte by byte: stored (uncompressed) deflate blocks, so a
// test controls every sample and chunk without an encoder library.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo::testing_support {

struct PngLayout {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 0;        // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::vector<std::uint8_t> pixels;   // packed rows, top first, without filter bytes
    std::vector<std::uint8_t> palette;  // RGB triples
    std::vector<std::uint8_t> transparency;
    std::vector<std::uint8_t> exif;  // a TIFF-structured block for the eXIf chunk
    bool end = true;                 // the IEND chunk
    bool headerOnly = false;         // a token IDAT instead of the rows (for huge sizes)
};

inline std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // Bitwise CRC-32 with the reflected polynomial PNG uses: 0u - (crc & 1) is all ones
            // only when the low bit is set, so the polynomial is XORed in just then.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* type,
                     const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and data but not the length, so it starts after the length just
    // written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, pngCrc(out.data() + start, out.size() - start));
}

inline std::vector<std::uint8_t> pngBytes(const PngLayout& layout) {
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    // Bytes per packed row, rounded up to whole bytes: width 3 RGB at depth 8 gives (3*3*8+7)/8 =
    // 9, and width 5 grey at depth 1 gives (5+7)/8 = 1.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(layout.width) * kChannels[layout.colourType] * layout.bitDepth +
         7) /
        8;
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < (layout.headerOnly ? 0 : layout.height); ++y) {
        raw.push_back(0);  // filter: none
        const auto from = layout.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        // A pixels vector shorter than the image is padded with zero samples, so rows past its end
        // are filled rather than read beyond it.
        const std::size_t left =
            layout.pixels.size() > y * rowBytes ? layout.pixels.size() - y * rowBytes : 0;
        raw.insert(raw.end(), from, from + static_cast<std::ptrdiff_t>(std::min(rowBytes, left)));
        raw.resize(raw.size() + rowBytes - std::min(rowBytes, left), 0);
    }
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    std::size_t at = 0;
    // A do-while, so an empty raw (headerOnly) still yields one final, empty stored block.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        // Stored block header: the final flag with block type 00, then LEN and its ones'
        // complement NLEN, both little-endian.
        zlib.push_back(at + n == raw.size() ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(n));
        zlib.push_back(static_cast<std::uint8_t>(n >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~n));
        zlib.push_back(static_cast<std::uint8_t>(~n >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // The Adler-32 of the uncompressed rows, written big-endian, closes the zlib stream; for an
    // empty raw it stays 1.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(zlib, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, layout.width);
    putBigEndian(header, layout.height);
    header.insert(header.end(), {layout.bitDepth, layout.colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
    if (!layout.palette.empty()) {
        putChunk(out, "PLTE", layout.palette);
    }
    if (!layout.transparency.empty()) {
        putChunk(out, "tRNS", layout.transparency);
    }
    if (!layout.exif.empty()) {
        putChunk(out, "eXIf", layout.exif);
    }
    putChunk(out, "IDAT", zlib);
    if (layout.end) {
        putChunk(out, "IEND", {});
    }
    return out;
}

}  // namespace lumo::testing_support
