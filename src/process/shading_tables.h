#pragma once

#include <cstdint>
#include <memory>

#include "process/split_gains.h"

namespace lumo {

// The three frame sizes shading gains are kept for.
enum class ShadingTableKind : int { Full = 0, Standard = 1, Live = 2 };

// Gains that undo the radial fall-off of brightness towards the corners, one table per frame
// size. A table covers one quadrant of its frame (the fall-off is symmetric about both
// centre lines): entry i * (W / 2) + j belongs to frame row i and column j of the top-left
// quadrant, counted from the frame's corner. A gain of 32768 means 1.0.
class ShadingTables {
public:
    static constexpr std::int32_t kUnitGain = 32768;
    static constexpr int kMaxLevel = 100;

    ShadingTables() = default;
    ShadingTables(const ShadingTables&) = delete;
    ShadingTables& operator=(const ShadingTables&) = delete;

    // The gain for squared distance r2 from the centre: 2^22 / (128 - x), or 2^22 / (128 + x)
    // in colour mode 1 (which darkens the corners), x = r2 * level * 11491.81 / divisor,
    // truncated. The level is limited to 0..100, where 128 - x stays positive.
    static std::int32_t gainFor(std::int64_t r2, int level, double divisor, int colourMode);

    // Unrotated frame size and divisor of each table (the divisor grows with the frame area,
    // so one level corrects alike at every size).
    static int frameWidth(ShadingTableKind kind);
    static int frameHeight(ShadingTableKind kind);
    static double divisor(ShadingTableKind kind);

    // Builds all three tables (frames exchanged when rotated). False, with no tables, when
    // memory is short. The old tables are freed first.
    bool rebuild(int level, bool rotated, int colourMode);
    void release();
    bool exist() const { return tables_[0] != nullptr; }

    int level() const { return level_; }
    bool rotated() const { return rotated_; }
    int colourMode() const { return colourMode_; }

    // The frame a table was built for (exchanged when it was built rotated).
    int builtWidth(ShadingTableKind kind) const;
    int builtHeight(ShadingTableKind kind) const;
    // Null when the tables do not exist.
    const std::int32_t* data(ShadingTableKind kind) const;
    // The live tables (Live and Standard) split for the vector loops; null for Full, and when
    // the tables do not exist or memory was short for the split.
    const SplitGains* split(ShadingTableKind kind) const;

private:
    std::unique_ptr<std::int32_t[]> tables_[3];
    SplitGains split_[3];
    int level_ = 0;
    bool rotated_ = false;
    int colourMode_ = 0;
};

}  // namespace lumo
