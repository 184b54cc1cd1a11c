#pragma once

#include <cstdint>
#include <vector>

namespace lumo {

// A gain table split for the vector loops, built once per table instead of once per frame:
// the low 15 bits of each gain as 16-bit numbers, in table order and with each row reversed,
// and per row the high part (gain >> 15) all its gains share, or -1 when they differ or one
// lies outside 0..2^22 - 1.
class SplitGains {
public:
    // False, and nothing kept, when memory is short.
    bool build(const std::int32_t* table, int rowLength, int rows);
    void clear();
    bool empty() const { return rowHigh_.empty(); }

    int rowLength() const { return rowLength_; }
    int rows() const { return static_cast<int>(rowHigh_.size()); }
    const std::uint16_t* forward(int row) const {
        return forward_.data() + static_cast<std::ptrdiff_t>(row) * rowLength_;
    }
    // Entry j of a reversed row is entry rowLength - 1 - j of the table row.
    const std::uint16_t* backward(int row) const {
        return backward_.data() + static_cast<std::ptrdiff_t>(row) * rowLength_;
    }
    int rowHigh(int row) const { return rowHigh_[static_cast<std::size_t>(row)]; }

private:
    std::vector<std::uint16_t> forward_;
    std::vector<std::uint16_t> backward_;
    std::vector<std::int16_t> rowHigh_;
    int rowLength_ = 0;
};

}  // namespace lumo
