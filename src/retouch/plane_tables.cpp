/*
 * Builds 256-entry lookup tables and applies them to BGR24 or Gray8 pictures. makeTable fills a
 * table by calling an entry function for every input 0..255. applyTables maps each channel through
 * its own table and uses identity where a table is null. For Gray8 it folds the three tables into
 * one grey table first. applyIntensity instead moves all three channels by the table's change at
 * the pixel's mean.
 */
#include "retouch/plane_tables.h"

#include <algorithm>
#include <cmath>

#include "base/two_bands.h"

namespace lumo {

namespace {

// The clamp works on long long, so the limit holds for any sum before the value is narrowed to a
// byte.
std::uint8_t limitedWide(long long v) {
    return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255));
}

template <class Entry>
PlaneTable makeTable(Entry entry) {
    PlaneTable table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = entry(i);
    }
    return table;
}

// BT.601 weights in 1/256 (77 + 150 + 29 = 256), shared with the grey conversion.
constexpr int kRedWeight = 77;
constexpr int kGreenWeight = 150;
constexpr int kBlueWeight = 29;

}  // namespace

PlaneTable identityTable() {
    return makeTable([](int i) { return static_cast<std::uint8_t>(i); });
}

PlaneTable intensityTable(int value) {
    return makeTable([value](int i) { return limitedWide(static_cast<long long>(i) + value); });
}

PlaneTable colourBalanceTable(int value) {
    return makeTable([value](int i) {
        const double x = i / 255.0;
        // This is 255 x (1 - x). At i = 128 the bump is about 63.75. Value 100 gives trunc(191.75)
        // = 191, and value -100 gives trunc(64.25) = 64.
        const double bump = std::fabs((1.0 - (x - 1.0) * (x - 1.0)) * 255.0 - i);
        return limitedWide(static_cast<long long>(std::trunc(bump * value / 100.0 + i)));
    });
}

std::optional<PlaneTable> whiteBalanceTable(int sample) {
    // At 255 the table would be the identity, so no table is made. A sample of 0 or less gives all
    // 255 without dividing by it.
    if (sample == 255) {
        return std::nullopt;
    }
    if (sample <= 0) {
        return makeTable([](int) { return std::uint8_t{255}; });
    }
    // For sample 200: i = 100 gives 25500 / 200 = 127, and i = 200 gives 255. Higher inputs clamp
    // to 255.
    return makeTable([sample](int i) { return limitedWide(i * 255 / sample); });
}

std::optional<PlaneTable> blackBalanceTable(int sample) {
    if (sample == 0) {
        return std::nullopt;
    }
    if (sample >= 255) {
        return makeTable([](int) { return std::uint8_t{0}; });
    }
    // For sample 55: range is 200 and offset is 255 - 1.275 * 255 = -70.125. i = 55 gives 14025 /
    // 200 = 70, then 70 - 70.125 = -0.125, which truncates to 0. i = 255 gives 325 - 70.125, which
    // truncates to 254.
    const int range = 255 - sample;
    // Computed in floating point and rounded to single precision once, as the edit defines it.
    const float offset = static_cast<float>(255.0 - (255.0 / range) * 255.0);
    return makeTable([range, offset](int i) {
        const double v = static_cast<double>(i * 255 / range) + static_cast<double>(offset);
        return limitedWide(static_cast<long long>(std::trunc(v)));
    });
}

PlaneTable brightnessTable(int value) {
    return intensityTable(value);
}

PlaneTable contrastTable(int value) {
    // value 100 or more divides by max(.., 0) = 0, giving infinity and so the threshold table.
    // value 50 gives factor 2, so i = 192 becomes 256 and is limited to 255. value -50 gives 0.5,
    // so i = 0 becomes 64.
    const double factor = value > 0 ? 100.0 / std::max(100 - value, 0) : (100.0 + value) / 100.0;
    if (!std::isfinite(factor)) {
        return makeTable([](int i) { return static_cast<std::uint8_t>(i >= 128 ? 255 : 0); });
    }
    return makeTable(
        [factor](int i) { return limitedWide(std::lround((i - 128) * factor + 128)); });
}

PlaneTable gammaTable(int gammaTimes100) {
    // The max keeps a zero or negative gamma from dividing by zero. Gamma 200 gives exponent 0.5,
    // so i = 64 becomes 255 * sqrt(64 / 255), which rounds to 128.
    const double exponent = 100.0 / std::max(gammaTimes100, 1);
    return makeTable([exponent](int i) {
        return limitedWide(std::lround(255.0 * std::pow(i / 255.0, exponent)));
    });
}

PlaneTable negativeTable() {
    return makeTable([](int i) { return static_cast<std::uint8_t>(255 - i); });
}

void applyTables(Image& picture, const PlaneTable* blue, const PlaneTable* green,
                 const PlaneTable* red) {
    if (picture.isNull()) {
        return;
    }
    // The identity table stands in for any null channel, so the pixel loops need no branches.
    const PlaneTable same = identityTable();
    const PlaneTable& b = blue != nullptr ? *blue : same;
    const PlaneTable& g = green != nullptr ? *green : same;
    const PlaneTable& r = red != nullptr ? *red : same;
    const int width = picture.width();
    const long long pixels = static_cast<long long>(width) * picture.height();
    if (picture.format() == PixelFormat::Gray8) {
        PlaneTable grey{};
        // If all three tables are the same T, the entry is (T[i] * 256 + 128) >> 8, which is
        // exactly T[i].
        for (std::size_t i = 0; i < 256; ++i) {
            grey[i] = static_cast<std::uint8_t>(
                (r[i] * kRedWeight + g[i] * kGreenWeight + b[i] * kBlueWeight + 128) >> 8);
        }
        runInTwoBands(picture.height(), worthTwoBands(pixels), [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* px = picture.memRow(y);
                for (int x = 0; x < width; ++x) {
                    // A Gray8 row holds one byte per pixel, indexed directly by x.
                    px[x] = grey[px[x]];
                }
            }
        });
        return;
    }
    runInTwoBands(picture.height(), worthTwoBands(pixels), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* px = picture.memRow(y);
            std::uint8_t* const stop = px + static_cast<std::ptrdiff_t>(width) * 3;
            for (; px != stop; px += 3) {
                px[0] = b[px[0]];
                px[1] = g[px[1]];
                px[2] = r[px[2]];
            }
        }
    });
}

void applyTable(Image& picture, const PlaneTable& table) {
    applyTables(picture, &table, &table, &table);
}

void applyIntensity(Image& picture, const PlaneTable& table) {
    if (picture.isNull()) {
        return;
    }
    if (picture.format() == PixelFormat::Gray8) {
        applyTable(picture, table);
        return;
    }
    // The change for every intensity, so the row loop only adds and limits.
    std::array<int, 256> change{};
    for (int i = 0; i < 256; ++i) {
        // Each change lies in -255..255, since both the table entry and i lie in 0..255.
        change[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i)] - i;
    }
    const int width = picture.width();
    const long long pixels = static_cast<long long>(width) * picture.height();
    runInTwoBands(picture.height(), worthTwoBands(pixels), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* px = picture.memRow(y);
            std::uint8_t* const stop = px + static_cast<std::ptrdiff_t>(width) * 3;
            for (; px != stop; px += 3) {
                // The mean uses integer division: (10 + 20 + 31) / 3 = 20. All three channels get
                // the same d but are limited separately, so a channel hitting 0 or 255 can shorten
                // the distance from grey.
                const int d = change[static_cast<std::size_t>((px[0] + px[1] + px[2]) / 3)];
                px[0] = static_cast<std::uint8_t>(std::clamp(px[0] + d, 0, 255));
                px[1] = static_cast<std::uint8_t>(std::clamp(px[1] + d, 0, 255));
                px[2] = static_cast<std::uint8_t>(std::clamp(px[2] + d, 0, 255));
            }
        }
    });
}

}  // namespace lumo
