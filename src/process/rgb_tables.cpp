#include "process/rgb_tables.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace lumo {

namespace {

int limitedIndex(int index) {
    return std::clamp(index, 0, RgbTables::kTableCount - 1);
}

void applyRows(Image& picture, int rowBegin, int rowEnd, const std::uint8_t* blue,
               const std::uint8_t* green, const std::uint8_t* red) {
    const int width = picture.width();
    for (int i = rowBegin; i < rowEnd; ++i) {
        std::uint8_t* px = picture.memRow(i);
        std::uint8_t* const end = px + 3 * width;
        for (; px != end; px += 3) {
            px[0] = blue[px[0]];
            px[1] = green[px[1]];
            px[2] = red[px[2]];
        }
    }
}

}  // namespace

RgbTables::RgbTables() {
    for (int t = 0; t < kTableCount; ++t) {
        for (int v = 0; v < 256; ++v) {
            tables_[t][v] = static_cast<std::uint8_t>(std::clamp(v + 2 * t - 10, 0, 255));
        }
    }
}

int RgbTables::indexForSetting(std::int16_t setting) {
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

bool RgbTables::apply(Image& picture, int threads) const {
    if (picture.isNull() || picture.format() != PixelFormat::BGR24) {
        return false;
    }
    const std::uint8_t* blue = tables_[blue_].data();
    const std::uint8_t* green = tables_[green_].data();
    const std::uint8_t* red = tables_[red_].data();
    const int height = picture.height();
    if (threads >= 2 && height >= 2) {
        const int middle = height / 2;
        try {
            std::thread helper(applyRows, std::ref(picture), middle, height, blue, green, red);
            applyRows(picture, 0, middle, blue, green, red);
            helper.join();
            return true;
        } catch (const std::system_error&) {
            // No second thread to be had: do it alone.
        }
    }
    applyRows(picture, 0, height, blue, green, red);
    return true;
}

}  // namespace lumo
