/*
 * Builds tables in which table t adds 2t - 10 to each byte, clamped to 0..255. It then applies the
 * chosen blue, green and red tables to a 24-bit picture in place. With SSE2 and vector kernels
 * allowed, whole 48-byte runs of each row are shifted by saturating add and subtract, and the rest
 * goes through the tables. With two threads the rows are split at the middle.
 */
#include "process/rgb_tables.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "process/vector_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define LUMO_RGB_SSE2 1
#endif

namespace lumo {

namespace {

// Clamps rather than rejects, so an out-of-range setting or index picks the first or last table.
int limitedIndex(int index) {
    return std::clamp(index, 0, RgbTables::kTableCount - 1);
}

struct Channels {
    const std::uint8_t* blue;
    const std::uint8_t* green;
    const std::uint8_t* red;
    // Each table moves a byte by a fixed amount within 0..255; the vector loop adds (or
    // subtracts) that amount with saturation, which gives the very same bytes.
    int shift[3];  // blue, green, red
    bool vector;
};

void lookUp(std::uint8_t* px, std::uint8_t* end, const Channels& c) {
    for (; px != end; px += 3) {
        px[0] = c.blue[px[0]];
        px[1] = c.green[px[1]];
        px[2] = c.red[px[2]];
    }
}

void applyRows(Image& picture, int rowBegin, int rowEnd, const Channels& c) {
    const std::ptrdiff_t rowBytes = 3 * static_cast<std::ptrdiff_t>(picture.width());
#ifdef LUMO_RGB_SSE2
    if (c.vector) {
        // 48 bytes hold 16 whole pixels, so the channel pattern repeats every three vectors.
        alignas(16) std::uint8_t up[48];
        alignas(16) std::uint8_t down[48];
        // For byte k of a 48-byte block the channel is k % 3, blue first. For each byte one of up
        // and down is 0, so the byte is either raised or lowered.
        for (int k = 0; k < 48; ++k) {
            const int shift = c.shift[k % 3];
            up[k] = static_cast<std::uint8_t>(shift > 0 ? shift : 0);
            down[k] = static_cast<std::uint8_t>(shift < 0 ? -shift : 0);
        }
        __m128i add[3];
        __m128i sub[3];
        for (int v = 0; v < 3; ++v) {
            add[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(up + 16 * v));
            sub[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(down + 16 * v));
        }
        for (int i = rowBegin; i < rowEnd; ++i) {
            std::uint8_t* px = picture.memRow(i);
            std::uint8_t* const end = px + rowBytes;
            for (; end - px >= 48; px += 48) {
                for (int v = 0; v < 3; ++v) {
                    auto* at = reinterpret_cast<__m128i*>(px + 16 * v);
                    const __m128i bytes = _mm_loadu_si128(at);
                    // A saturating add followed by a saturating subtract matches the table's
                    // clamp: with a shift of -10, byte 6 becomes 0 and byte 200 becomes 190.
                    _mm_storeu_si128(at, _mm_subs_epu8(_mm_adds_epu8(bytes, add[v]), sub[v]));
                }
            }
            // The bytes left after the last whole 48-byte block, fewer than 16 pixels, go through
            // the tables.
            lookUp(px, end, c);
        }
        return;
    }
#endif
    for (int i = rowBegin; i < rowEnd; ++i) {
        std::uint8_t* px = picture.memRow(i);
        lookUp(px, px + rowBytes, c);
    }
}

}  // namespace

RgbTables::RgbTables() {
    for (int t = 0; t < kTableCount; ++t) {
        for (int v = 0; v < 256; ++v) {
            // Table 0 maps 5 to 0 and 200 to 190; each further table shifts by 2 more.
            tables_[t][v] = static_cast<std::uint8_t>(std::clamp(v + 2 * t - 10, 0, 255));
        }
    }
}

int RgbTables::indexForSetting(std::int16_t setting) {
    // A setting s picks table s + 10, clamped, and that table adds 2s + 10. So setting -5 leaves
    // bytes unchanged when that table exists.
    return limitedIndex(setting + 10);
}

void RgbTables::setFromSettings(std::int16_t red, std::int16_t green, std::int16_t blue) {
    setIndices(indexForSetting(red), indexForSetting(green), indexForSetting(blue));
}

void RgbTables::setIndices(int red, int green, int blue) {
    red_ = limitedIndex(red);
    green_ = limitedIndex(green);
    blue_ = limitedIndex(blue);
}

LevelShift RgbTables::levelShift() const {
    LevelShift shift{
        {tables_[blue_].data(), tables_[green_].data(), tables_[red_].data()}, {}, {}, {}};
    for (int c = 0; c < 3; ++c) {
        shift.shift[c] = shift.table[c][128] - 128;
    }
    for (int b = 0; b < 96; ++b) {
        const int amount = shift.shift[b % 3];
        shift.up[b] = static_cast<std::uint8_t>(amount > 0 ? amount : 0);
        shift.down[b] = static_cast<std::uint8_t>(amount < 0 ? -amount : 0);
    }
    return shift;
}

bool RgbTables::apply(Image& picture, int threads) const {
    if (picture.isNull() || picture.format() != PixelFormat::BGR24) {
        return false;
    }
    Channels c{tables_[blue_].data(),
               tables_[green_].data(),
               tables_[red_].data(),
               {},
               VectorKernelsAllowed()};
    c.shift[0] = c.blue[128] - 128;
    c.shift[1] = c.green[128] - 128;
    c.shift[2] = c.red[128] - 128;
    const int height = picture.height();
    // For example, height 5 splits at 2: this thread does rows 0 and 1, and the helper does rows 2
    // to 4. A one-row picture is done by this thread alone.
    if (threads >= 2 && height >= 2) {
        const int middle = height / 2;
        try {
            // c is passed by reference and lives until the join below.
            std::thread helper(applyRows, std::ref(picture), middle, height, std::cref(c));
            applyRows(picture, 0, middle, c);
            helper.join();
            return true;
        } catch (const std::system_error&) {
            // No second thread to be had: do it alone.
        }
    }
    applyRows(picture, 0, height, c);
    return true;
}

}  // namespace lumo
