#include "process/shading_correction.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace lumo {

namespace {

inline std::uint8_t scaled(std::uint32_t byte, std::uint32_t gain) {
    const std::uint32_t value = (byte * gain + 16384u) >> 15;
    return static_cast<std::uint8_t>(value > 255u ? 255u : value);
}

struct Walk {
    Image* picture;
    const std::int32_t* table;
    int frameWidth;
    int frameHeight;
    FramePlacement placement;
    int x0, x1;   // picture columns walked
    int xMirror;  // first column whose frame column lies in the right half
};

void correctRows(const Walk& walk, int rowBegin, int rowEnd) {
    const int halfWidth = walk.frameWidth / 2;
    const int halfHeight = walk.frameHeight / 2;
    const int bottom = walk.placement.top + walk.placement.height - 1;
    for (int i = rowBegin; i < rowEnd; ++i) {
        const int p = bottom - i;
        const int tableRow = p < halfHeight ? p : walk.frameHeight - 1 - p;
        const std::int32_t* gains = walk.table + static_cast<std::ptrdiff_t>(tableRow) * halfWidth;
        std::uint8_t* px = walk.picture->memRow(i) + 3 * walk.x0;
        // Left half: table columns rise with the frame column.
        const std::int32_t* g = gains + (walk.placement.left + walk.x0);
        for (int x = walk.x0; x < walk.xMirror; ++x, px += 3, ++g) {
            const auto gain = static_cast<std::uint32_t>(*g);
            px[0] = scaled(px[0], gain);
            px[1] = scaled(px[1], gain);
            px[2] = scaled(px[2], gain);
        }
        // Right half: they fall again towards the right edge.
        if (walk.xMirror < walk.x1) {
            g = gains + (walk.frameWidth - 1 - (walk.placement.left + walk.xMirror));
            for (int x = walk.xMirror; x < walk.x1; ++x, px += 3, --g) {
                const auto gain = static_cast<std::uint32_t>(*g);
                px[0] = scaled(px[0], gain);
                px[1] = scaled(px[1], gain);
                px[2] = scaled(px[2], gain);
            }
        }
    }
}

}  // namespace

ShadingTableKind ChooseShadingTable(const ShadingRequest& request) {
    if (request.live) {
        return request.highResolutionLive ? ShadingTableKind::Standard : ShadingTableKind::Live;
    }
    return request.fineMode ? ShadingTableKind::Full : ShadingTableKind::Standard;
}

FramePlacement ShadingPlacement(const ShadingRequest& request, bool rotated) {
    FramePlacement placement;
    if (request.live) {
        const ShadingTableKind kind = ChooseShadingTable(request);
        placement.width = ShadingTables::frameWidth(kind);
        placement.height = ShadingTables::frameHeight(kind);
    } else {
        placement = {request.shotLeft, request.shotTop, request.shotWidth, request.shotHeight};
    }
    if (rotated) {
        std::swap(placement.left, placement.top);
        std::swap(placement.width, placement.height);
    }
    return placement;
}

bool CorrectShading(Image& picture, const std::int32_t* table, int frameWidth, int frameHeight,
                    const FramePlacement& placement, int threads) {
    if (picture.isNull() || picture.format() != PixelFormat::BGR24 || table == nullptr ||
        frameWidth < 2 || frameHeight < 2 || frameWidth % 2 != 0 || frameHeight % 2 != 0 ||
        placement.width <= 0 || placement.height <= 0) {
        // Every frame has even sides: an odd one's middle column would map past the table.
        return false;
    }
    // Columns and rows inside the picture, the placement and the frame (64-bit: the
    // placement comes from settings).
    const std::int64_t left = placement.left;
    const std::int64_t top = placement.top;
    const std::int64_t x0 = std::max<std::int64_t>(0, -left);
    const std::int64_t x1 = std::min<std::int64_t>(
        {picture.width(), placement.width, static_cast<std::int64_t>(frameWidth) - left});
    const std::int64_t bottom = top + placement.height - 1;  // frame row of memory row 0
    const std::int64_t rowBegin = std::max<std::int64_t>(0, bottom - (frameHeight - 1));
    const std::int64_t rowEnd =
        std::min<std::int64_t>({picture.height(), placement.height, bottom + 1});
    if (x1 <= x0 || rowEnd <= rowBegin) {
        return true;  // the picture lies outside the frame: nothing to correct
    }
    Walk walk{&picture,
              table,
              frameWidth,
              frameHeight,
              placement,
              static_cast<int>(x0),
              static_cast<int>(x1),
              0};
    const std::int64_t mirror = std::clamp<std::int64_t>(frameWidth / 2 - left, x0, x1);
    walk.xMirror = static_cast<int>(mirror);

    const int begin = static_cast<int>(rowBegin);
    const int end = static_cast<int>(rowEnd);
    if (threads >= 2 && end - begin >= 2) {
        const int middle = begin + (end - begin) / 2;
        try {
            std::thread helper(correctRows, std::cref(walk), middle, end);
            correctRows(walk, begin, middle);
            helper.join();
            return true;
        } catch (const std::system_error&) {
            // No second thread to be had: do it alone.
        }
    }
    correctRows(walk, begin, end);
    return true;
}

bool TrimToCropRect(Image& picture, int left, int top, int right, int bottom, bool dir90) {
    if (picture.isNull()) {
        return false;
    }
    std::int64_t x = left;
    std::int64_t y = top;
    std::int64_t width = static_cast<std::int64_t>(right) - left;
    std::int64_t height = static_cast<std::int64_t>(bottom) - top;
    if (dir90) {
        std::swap(x, y);
        std::swap(width, height);
    }
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > picture.width() ||
        y + height > picture.height()) {
        return false;
    }
    if (width == picture.width() && height == picture.height()) {
        return true;
    }
    Image trimmed = picture.crop(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                 static_cast<int>(height));
    if (trimmed.isNull()) {
        return false;
    }
    picture = trimmed;
    return true;
}

}  // namespace lumo
