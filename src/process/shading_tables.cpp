/*
 * Builds and holds the quadrant gain tables for the three frame sizes. rebuild frees the old
 * tables and fills three fresh ones with gainFor, using each entry's squared distance from the
 * frame centre. It installs the new tables only once all three are allocated, then splits the
 * Standard and Live tables into SplitGains for the vector loops. kShapes supplies each kind's
 * unrotated size and divisor, and builtWidth and builtHeight exchange the two sides when the
 * tables were built rotated.
 */
#include "process/shading_tables.h"

#include <new>
#include <utility>

#include "base/frame_sizes.h"

namespace lumo {

namespace {

struct TableShape {
    int width;
    int height;
    double divisor;
};

// Indexed by the value of ShadingTableKind (Full 0, Standard 1, Live 2), so the rows must stay in
// the enum's order.
constexpr TableShape kShapes[3] = {
    {kFineWidth, kFineHeight, 90000000000.0},    // Fine shots
    {kQuickWidth, kQuickHeight, 10000000000.0},  // Quick shots and high-resolution live
    {kLiveWidth, kLiveHeight, 2500000000.0},     // live
};

constexpr double kFalloff = 11491.81;
constexpr double kGainScale = 4194304.0;  // 2^22: with the 128 below, 1.0 becomes 2^15

// Clamps to 0..kMaxLevel; for example -5 gives 0 and 250 gives 100.
int limitedLevel(int level) {
    return level < 0 ? 0 : (level > ShadingTables::kMaxLevel ? ShadingTables::kMaxLevel : level);
}

}  // namespace

// Worked example: r2 = 0 gives x = 0 and 2^22 / 128 = 32768, the unit gain, in either colour mode.
// A positive r2 and level raise x, which lifts the gain above 32768 in other modes and lowers it
// in mode 1.
std::int32_t ShadingTables::gainFor(std::int64_t r2, int level, double divisor, int colourMode) {
    // The product is taken in 64 bits so that a large squared distance times the level does not
    // wrap before the conversion to double.
    const std::int64_t weighted = r2 * limitedLevel(level);
    const double x = static_cast<double>(weighted) * kFalloff / divisor;
    const double gain = (1.0 / (colourMode == 1 ? 128.0 + x : 128.0 - x)) * kGainScale;
    // The conversion truncates towards zero, so 32768.9 becomes 32768.
    return static_cast<std::int32_t>(gain);
}

int ShadingTables::frameWidth(ShadingTableKind kind) {
    return kShapes[static_cast<int>(kind)].width;
}

int ShadingTables::frameHeight(ShadingTableKind kind) {
    return kShapes[static_cast<int>(kind)].height;
}

double ShadingTables::divisor(ShadingTableKind kind) {
    return kShapes[static_cast<int>(kind)].divisor;
}

int ShadingTables::builtWidth(ShadingTableKind kind) const {
    // rotated_ comes from the last rebuild call, including one that failed; before any rebuild it
    // is false.
    return rotated_ ? frameHeight(kind) : frameWidth(kind);
}

int ShadingTables::builtHeight(ShadingTableKind kind) const {
    return rotated_ ? frameWidth(kind) : frameHeight(kind);
}

const std::int32_t* ShadingTables::data(ShadingTableKind kind) const {
    return tables_[static_cast<int>(kind)].get();
}

const SplitGains* ShadingTables::split(ShadingTableKind kind) const {
    // The vector is empty after release, before the first rebuild, for Full (never split), and
    // when the split ran short of memory.
    const SplitGains& split = split_[static_cast<int>(kind)];
    return split.empty() ? nullptr : &split;
}

void ShadingTables::release() {
    for (auto& table : tables_) {
        table.reset();
    }
    for (auto& split : split_) {
        split.clear();
    }
}

// Level, rotation and mode are recorded before any allocation, so they describe the requested
// build even when it returns false with no tables.
bool ShadingTables::rebuild(int level, bool rotated, int colourMode) {
    release();
    level_ = limitedLevel(level);
    rotated_ = rotated;
    colourMode_ = colourMode;

    std::unique_ptr<std::int32_t[]> built[3];
    for (int k = 0; k < 3; ++k) {
        const auto kind = static_cast<ShadingTableKind>(k);
        // Integer halving takes one quadrant; a 5-wide frame gives a 2-wide quadrant row.
        const int w = builtWidth(kind) / 2;
        const int h = builtHeight(kind) / 2;
        const double d = kShapes[k].divisor;
        // nothrow new yields null instead of throwing. On that path the tables already allocated
        // in `built` are freed on return, and tables_ stays empty from release().
        built[k].reset(new (std::nothrow) std::int32_t[static_cast<std::size_t>(w) * h]);
        if (!built[k]) {
            return false;
        }
        std::int32_t* out = built[k].get();
        for (int i = 0; i < h; ++i) {
            // dy runs from h at row 0 down to 1 at row h - 1. Row 0, next to the frame's corner,
            // therefore gets the largest r2, and the entry beside the centre gets r2 = 2 (dx = dy
            // = 1), never 0.
            const std::int64_t dy = h - i;
            for (int j = 0; j < w; ++j) {
                const std::int64_t dx = w - j;
                *out++ = gainFor(dx * dx + dy * dy, level_, d, colourMode_);
            }
        }
    }
    // Moving only after all three allocations succeeded keeps exist() from reporting a partial
    // set.
    for (int k = 0; k < 3; ++k) {
        tables_[k] = std::move(built[k]);
    }
    // Live frames come many times a second: their tables are split once here. Without the
    // memory for it the vector loop splits the gains itself.
    for (const ShadingTableKind kind : {ShadingTableKind::Standard, ShadingTableKind::Live}) {
        const int k = static_cast<int>(kind);
        // The split's result is not checked: on failure split_[k] is left cleared, so split()
        // returns null while rebuild still returns true.
        split_[k].build(tables_[k].get(), builtWidth(kind) / 2, builtHeight(kind) / 2);
    }
    return true;
}

}  // namespace lumo
