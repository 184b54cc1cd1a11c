/*
 * Integer page geometry for printing. A layout choice becomes a grid, and the pictures are split
 * into pages. Each cell is then cut out, narrowed to a picture area, filled with the picture at
 * its own aspect, and given caption lines underneath. Each rectangle function takes the rectangle
 * the previous one returned. Integer division leaves any spare units at the right and bottom.
 */
#include "output/print_layout.h"

#include <algorithm>

namespace lumo {

bool isPrintKind(int kind) {
    return kind >= 0 && kind <= 3;
}

bool isLayoutKind(PrintKind kind) {
    return kind == PrintKind::LayoutPreview || kind == PrintKind::LayoutPrint;
}

bool isPreviewKind(PrintKind kind) {
    return kind == PrintKind::SinglePreview || kind == PrintKind::LayoutPreview;
}

PrintGrid gridForLayout(int picturesPerPage) {
    switch (picturesPerPage) {
        case 2:
            return {1, 2};
        case 4:
            return {2, 2};
        case 6:
            return {3, 2};
        default:
            return {1, 1};
    }
}

int printPageCount(int pictures, int perPage) {
    if (pictures <= 0 || perPage <= 0) {
        return 0;
    }
    // Ceiling division: 7 pictures at 4 per page give 6/4 + 1 = 2 pages.
    return (pictures - 1) / perPage + 1;
}

PageSpan pageSpan(int page, int pictures, int perPage) {
    if (page < 0 || perPage <= 0 || page >= printPageCount(pictures, perPage)) {
        return {};
    }
    const int first = page * perPage;
    // The last page holds the remainder: page 1 of 7 pictures at 4 per page starts at 4 and holds
    // 3.
    return {first, std::min(perPage, pictures - first)};
}

PrintRect printCell(std::int64_t pageWidth, std::int64_t pageHeight, PrintGrid grid, int index) {
    if (grid.columns <= 0 || grid.rows <= 0 || index < 0 || index >= grid.perPage()) {
        return {};
    }
    // Negative page sizes count as zero, and units left over from the division stay unused.
    const std::int64_t width = std::max<std::int64_t>(0, pageWidth) / grid.columns;
    const std::int64_t height = std::max<std::int64_t>(0, pageHeight) / grid.rows;
    // Cells run row by row, so index 4 of a 3x2 grid is column 1, row 1.
    return {width * (index % grid.columns), height * (index / grid.columns), width, height};
}

PrintRect printPictureArea(const PrintRect& cell, bool inset, std::int64_t captionLineHeight) {
    if (!inset) {
        return cell;
    }
    PrintRect area{cell.x + cell.width / 10, cell.y + cell.height / 10, cell.width * 8 / 10,
                   cell.height * 8 / 10};
    if (captionLineHeight > 0) {
        // Leaves two caption lines between the area and the cell's bottom. The clamp stops at zero
        // and never lets the area grow past the 80 % inset.
        const std::int64_t room = cell.bottom() - 2 * captionLineHeight - area.y;
        area.height = std::clamp<std::int64_t>(room, 0, area.height);
    }
    return area;
}

PrintRect fitCentred(const PrintRect& area, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || area.width <= 0 || area.height <= 0) {
        return {area.x, area.y, 0, 0};
    }
    // Cross products decide which side limits the picture without rounding.
    std::int64_t width = area.width;
    std::int64_t height = area.height;
    // Example: a 100x50 area and a 40x40 picture compare 4000 with 2000, so the height limits it;
    // the result is 50x50, moved 25 to the right.
    if (area.width * pictureHeight > area.height * pictureWidth) {
        width = area.height * pictureWidth / pictureHeight;
    } else {
        height = area.width * pictureHeight / pictureWidth;
    }
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

CaptionPlacement captionPlacement(const PrintRect& cell, const PrintRect& picture,
                                  std::int64_t lineHeight) {
    // A line height below 1 still gives one unit, so the second line always lies below the first.
    const std::int64_t line = std::max<std::int64_t>(1, lineHeight);
    const std::int64_t centre = picture.x + picture.width / 2;
    const PrintRect title{centre - cell.width / 2, picture.bottom(), cell.width, line};
    PrintRect mode = title;
    mode.y += line;
    return {title, mode};
}

}  // namespace lumo
