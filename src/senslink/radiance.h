#pragma once

// Scene light reaching the sensor: linear, three channels per pixel in blue, green, red order,
// 65535 = the full light of the lamp.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumo::sim {

struct RadianceView {
    int x0 = 0;  // sensor position of the first stored pixel
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // elements (not pixels) per row
    const std::uint16_t* data = nullptr;

    const std::uint16_t* at(int sx, int sy) const {
        return data + (sy - y0) * stride + (sx - x0) * 3;
    }
    bool covers(int left, int top, int right, int bottom) const {
        return left >= x0 && top >= y0 && right <= x0 + width && bottom <= y0 + height;
    }
};

class RadianceBuffer {
public:
    void reset(int x0, int y0, int width, int height) {
        x0_ = x0;
        y0_ = y0;
        width_ = width;
        height_ = height;
        data_.resize(static_cast<std::size_t>(width) * height * 3);
    }
    void release() {
        std::vector<std::uint16_t>().swap(data_);
        width_ = height_ = 0;
    }
    std::uint16_t* row(int sy) {
        return data_.data() + static_cast<std::ptrdiff_t>(sy - y0_) * width_ * 3;
    }
    std::ptrdiff_t stride() const { return static_cast<std::ptrdiff_t>(width_) * 3; }
    RadianceView view() const { return {x0_, y0_, width_, height_, stride(), data_.data()}; }
    bool empty() const { return data_.empty(); }

private:
    std::vector<std::uint16_t> data_;
    int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;
};

}  // namespace lumo::sim
