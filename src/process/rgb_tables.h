#pragma once

#include <array>
#include <cstdint>

#include "imaging/image.h"

namespace lumo {

// The chosen tables of blue, green and red, and the amount each moves a byte by (every table
// adds a fixed amount limited to 0..255, so a saturating add or subtract gives its bytes).
struct LevelShift {
    const std::uint8_t* table[3];
    int shift[3];
    // The amounts added and subtracted per byte of 32 pixels, for vector loops.
    alignas(32) std::uint8_t up[96];
    alignas(32) std::uint8_t down[96];
};

// Per-channel level shifts of the colour process: 21 lookup tables, table t maps a byte v to
// v + 2t - 10 limited to 0..255 (table 5 is the identity, 0 subtracts 10, 20 adds 30), and one
// chosen table per channel.
class RgbTables {
public:
    static constexpr int kTableCount = 21;
    static constexpr int kIdentityTable = 5;

    RgbTables();

    // Index of a setting (RGBRed, RGBGreen, RGBBlue: -10..10): setting + 10, limited to 0..20.
    static int indexForSetting(std::int16_t setting);
    void setFromSettings(std::int16_t red, std::int16_t green, std::int16_t blue);
    // Indices outside 0..20 are limited to it.
    void setIndices(int red, int green, int blue);

    int redIndex() const { return red_; }
    int greenIndex() const { return green_; }
    int blueIndex() const { return blue_; }
    const std::array<std::uint8_t, 256>& table(int index) const { return tables_[index]; }

    // Replaces blue, green and red of every pixel by their tables' entries; the bytes that pad
    // each row are left alone. With threads = 2 the rows are shared with a second thread.
    // False (nothing changed) when the picture is not 24-bit.
    bool apply(Image& picture, int threads = 1) const;
    LevelShift levelShift() const;

private:
    std::array<std::array<std::uint8_t, 256>, kTableCount> tables_{};
    // Start at table 0 until the settings arrive.
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
};

}  // namespace lumo
