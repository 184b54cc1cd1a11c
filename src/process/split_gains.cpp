/*
 * Splits a table of 32-bit gains row by row into 15-bit low parts, kept both in table order and
 * reversed within each row, plus one shared high part per row. build allocates all three vectors
 * before writing anything, so a failed allocation leaves the object cleared. clear resets it to
 * the empty state that ShadingTables::split reports as null.
 */
#include "process/split_gains.h"

#include <new>

namespace lumo {

bool SplitGains::build(const std::int32_t* table, int rowLength, int rows) {
    clear();
    // A null table or a non-positive size returns false with the object left empty by the clear
    // above.
    if (table == nullptr || rowLength <= 0 || rows <= 0) {
        return false;
    }
    const auto size = static_cast<std::size_t>(rowLength) * static_cast<std::size_t>(rows);
    try {
        forward_.resize(size);
        backward_.resize(size);
        rowHigh_.resize(static_cast<std::size_t>(rows));
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    for (int i = 0; i < rows; ++i) {
        const std::int32_t* gains = table + static_cast<std::ptrdiff_t>(i) * rowLength;
        std::uint16_t* out = forward_.data() + static_cast<std::ptrdiff_t>(i) * rowLength;
        std::uint16_t* reversed = backward_.data() + static_cast<std::ptrdiff_t>(i) * rowLength;
        // Worked example: a gain of 40000 has high part 40000 >> 15 = 1 and low part 40000 &
        // 0x7FFF = 7232.
        const std::int32_t high = gains[0] >> 15;
        bool same = high >= 0 && high < 128;
        for (int j = 0; j < rowLength; ++j) {
            out[j] = static_cast<std::uint16_t>(gains[j] & 0x7FFF);
            reversed[rowLength - 1 - j] = out[j];
            same = same && (gains[j] >> 15) == high;
        }
        // A row of 32000 and 33000 has high parts 0 and 1, so it gets -1, and its gains cannot be
        // rebuilt from the low parts and one row value.
        rowHigh_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(same ? high : -1);
    }
    // Set only on success, so a failed build leaves rowLength() at 0 from clear().
    rowLength_ = rowLength;
    return true;
}

void SplitGains::clear() {
    forward_.clear();
    backward_.clear();
    rowHigh_.clear();
    rowLength_ = 0;
}

}  // namespace lumo
