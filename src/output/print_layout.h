#pragma once

// Page arithmetic of printing: how many pictures go on a page, where each cell, picture and
// caption line sits. Everything is in device units of the page (printer dots, or the preview's
// page pixels); the Qt side only draws what these answer.

#include <cstdint>

namespace lumo {

// The four ways of printing: the current picture alone or the checked pictures in a layout,
// each previewed or printed. The numbers are those the program remembers.
enum class PrintKind : int {
    SinglePreview = 0,
    SinglePrint = 1,
    LayoutPreview = 2,
    LayoutPrint = 3,
};

// A kind number 0-3, or false for anything else.
bool isPrintKind(int kind);
bool isLayoutKind(PrintKind kind);
bool isPreviewKind(PrintKind kind);

struct PrintGrid {
    int columns = 1;
    int rows = 1;
    int perPage() const { return columns * rows; }
    bool single() const { return columns == 1 && rows == 1; }
};

// Pictures per page 1, 2, 4, 6 give 1x1, 1x2 (stacked), 2x2 and 3x2; any other count, as an
// INI file may hold, prints one to a page.
PrintGrid gridForLayout(int picturesPerPage);

// The layout choices offered, in the order the dialog lists them.
inline constexpr int kLayoutChoices[] = {1, 2, 4, 6};

// Pages needed for `pictures` pictures at `perPage` to a page; 0 for no pictures.
int printPageCount(int pictures, int perPage);

// The first picture of `page` (0-based) and how many it holds.
struct PageSpan {
    int first = 0;
    int count = 0;
};
PageSpan pageSpan(int page, int pictures, int perPage);

struct PrintRect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t right() const { return x + width; }
    std::int64_t bottom() const { return y + height; }
    bool operator==(const PrintRect&) const = default;
};

// Cell `index` of the grid (row by row, left to right) on a page of the given size.
PrintRect printCell(std::int64_t pageWidth, std::int64_t pageHeight, PrintGrid grid, int index);

// Where a picture may go in its cell: the whole cell for a single picture without captions,
// otherwise 80 % of the cell inset by 10 % of its width and height. With captions
// (captionLineHeight > 0) the area ends two caption lines above the cell's bottom when the
// inset alone would leave less room, so the captions never run into the next cell or off the
// page.
PrintRect printPictureArea(const PrintRect& cell, bool inset, std::int64_t captionLineHeight = 0);

// The picture scaled to fit `area`, aspect kept, centred; empty for an empty picture or area.
PrintRect fitCentred(const PrintRect& area, int pictureWidth, int pictureHeight);

// The two caption lines under a placed picture, centred on it and as wide as its cell; the
// second a full line below the first.
struct CaptionPlacement {
    PrintRect title;
    PrintRect mode;
};
CaptionPlacement captionPlacement(const PrintRect& cell, const PrintRect& picture,
                                  std::int64_t lineHeight);

}  // namespace lumo
