#include "output/print_layout.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(PrintLayoutTest, GridsAndPagesPerLayout) {
    struct Case {
        int perPage;
        int columns;
        int rows;
        int pictures;
        int pages;
        PageSpan last;
    };
    const Case cases[] = {
        {1, 1, 1, 3, 3, {2, 1}},
        {2, 1, 2, 3, 2, {2, 1}},
        {4, 2, 2, 6, 2, {4, 2}},
        {6, 3, 2, 7, 2, {6, 1}},
        {6, 3, 2, 6, 1, {0, 6}},
        {4, 2, 2, 1, 1, {0, 1}},
        // Layout numbers an INI file may hold but the dialog never offers: one to a page.
        {3, 1, 1, 2, 2, {1, 1}},
        {0, 1, 1, 1, 1, {0, 1}},
        {-4, 1, 1, 2, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        const PrintGrid grid = gridForLayout(c.perPage);
        EXPECT_EQ(grid.columns, c.columns) << c.perPage;
        EXPECT_EQ(grid.rows, c.rows) << c.perPage;
        const int pages = printPageCount(c.pictures, grid.perPage());
        EXPECT_EQ(pages, c.pages) << c.perPage << " " << c.pictures;
        const PageSpan last = pageSpan(pages - 1, c.pictures, grid.perPage());
        EXPECT_EQ(last.first, c.last.first) << c.perPage << " " << c.pictures;
        EXPECT_EQ(last.count, c.last.count) << c.perPage << " " << c.pictures;
    }
    EXPECT_EQ(printPageCount(0, 4), 0);
    EXPECT_EQ(pageSpan(2, 7, 6).count, 0);
    EXPECT_EQ(pageSpan(-1, 7, 6).count, 0);
}

TEST(PrintLayoutTest, CellsFillRowByRowLeftToRight) {
    struct Case {
        int perPage;
        int cell;
        PrintRect expected;
    };
    const Case cases[] = {
        {1, 0, {0, 0, 3000, 4000}},
        {2, 0, {0, 0, 3000, 2000}},
        {2, 1, {0, 2000, 3000, 2000}},
        {4, 1, {1500, 0, 1500, 2000}},
        {4, 2, {0, 2000, 1500, 2000}},
        {6, 2, {2000, 0, 1000, 2000}},
        {6, 4, {1000, 2000, 1000, 2000}},
        {6, 6, {}},
        {6, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printCell(3000, 4000, gridForLayout(c.perPage), c.cell), c.expected)
            << c.perPage << " cell " << c.cell;
    }
}

TEST(PrintLayoutTest, PicturesKeepTheirAspectCentredInTheirArea) {
    struct Case {
        PrintRect cell;
        bool inset;
        int width;
        int height;
        PrintRect expected;
    };
    const Case cases[] = {
        // A single 4:3 picture on a portrait page fills the width, centred vertically.
        {{0, 0, 4800, 6400}, false, 400, 300, {0, 1400, 4800, 3600}},
        // In a layout cell: 10 % in, 80 % of the cell, then fitted.
        {{0, 0, 1000, 2000}, true, 400, 300, {100, 700, 800, 600}},
        {{1000, 2000, 1000, 2000}, true, 300, 900, {1233, 2200, 533, 1600}},
        // A grey square in a landscape cell is limited by the height.
        {{0, 0, 2000, 1000}, true, 50, 50, {600, 100, 800, 800}},
        // Nothing to place.
        {{0, 0, 1000, 1000}, true, 0, 300, {100, 100, 0, 0}},
    };
    for (const Case& c : cases) {
        const PrintRect area = printPictureArea(c.cell, c.inset);
        EXPECT_EQ(fitCentred(area, c.width, c.height), c.expected)
            << c.width << "x" << c.height << " in " << c.cell.width << "x" << c.cell.height;
    }
}

TEST(PrintLayoutTest, CaptionsSitALineApartUnderThePictureInsideTheCell) {
    struct Case {
        PrintRect cell;
        int width;
        int height;
        std::int64_t line;  // caption line height in device units
    };
    const Case cases[] = {
        {{0, 0, 3000, 4000}, 400, 300, 20},         // room to spare under a wide picture
        {{0, 0, 1600, 2100}, 300, 400, 170},        // a 14 pt line at 1200 dpi below a tall one
        {{1600, 2100, 1600, 2100}, 100, 400, 400},  // a large font: the picture gives way
    };
    for (const Case& c : cases) {
        const PrintRect area = printPictureArea(c.cell, true, c.line);
        const PrintRect picture = fitCentred(area, c.width, c.height);
        const CaptionPlacement lines = captionPlacement(c.cell, picture, c.line);
        EXPECT_EQ(lines.title.y, picture.bottom()) << c.line;
        // The second line a whole line below the first: never overlapping it.
        EXPECT_EQ(lines.mode.y - lines.title.y, c.line) << c.line;
        EXPECT_EQ(lines.title.height, c.line);
        EXPECT_LE(lines.mode.bottom(), c.cell.bottom()) << c.line;
        EXPECT_EQ(lines.title.x + lines.title.width / 2, picture.x + picture.width / 2);
        EXPECT_EQ(lines.title.width, c.cell.width);
        EXPECT_GE(picture.y, c.cell.y + c.cell.height / 10);
    }
    // Without captions the inset area is the plain 80 %.
    EXPECT_EQ(printPictureArea({0, 0, 1000, 1000}, true, 0), (PrintRect{100, 100, 800, 800}));
    EXPECT_EQ(printPictureArea({0, 0, 1000, 1000}, true, 100), (PrintRect{100, 100, 800, 700}));
}

TEST(PrintLayoutTest, KindsByNumber) {
    EXPECT_FALSE(isPrintKind(-1));
    EXPECT_FALSE(isPrintKind(4));
    EXPECT_TRUE(isPrintKind(0));
    EXPECT_TRUE(isLayoutKind(PrintKind::LayoutPreview));
    EXPECT_FALSE(isLayoutKind(PrintKind::SinglePrint));
    EXPECT_TRUE(isPreviewKind(PrintKind::SinglePreview));
    EXPECT_FALSE(isPreviewKind(PrintKind::LayoutPrint));
}

}  // namespace
}  // namespace lumo
