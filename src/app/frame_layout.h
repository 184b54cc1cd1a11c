#pragma once

namespace lumo {

// Where the main window goes and how big its panes are, for the normal and the large layout.
struct FrameLayout {
    bool large = false;
    int x = 0, y = 0, width = 0, height = 0;  // window rectangle in the work area
    int mainDisplayWidth = 686, mainDisplayHeight = 512;
    int subDisplayWidth = 343, subDisplayHeight = 256;
    int thumbnailHeight = 400;
    int controlHeight = 800;

    // windowSizeMode is the WindowSizeMode setting; captionHeight the title-bar height;
    // baseUnits the dialog base unit (8 or 10; other values are treated as 8).
    static FrameLayout compute(int windowSizeMode, int workLeft, int workTop, int workWidth,
                               int workHeight, int captionHeight, int baseUnits);
};

}  // namespace lumo
