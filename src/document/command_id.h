#pragma once

// The menu and toolbar commands and tools of the main window. The numbers stay as they are:
// each action carries its number as object name and data, and user tools are numbered on from
// FirstUserTool in the order of the user-tool list.

namespace lumo {

enum class CommandId : int {
    // File menu
    Open = 57601,
    Save = 57603,
    SaveAs = 57604,
    LoadSettingFile = 32796,
    SaveSettingFile = 32797,
    Print = 32808,
    PrintPreview = 32809,
    LayoutPrint = 32806,
    LayoutPreview = 32807,
    PrinterSetting = 57606,
    PlainPrint = 57607,         // Ctrl+P: by the print kind chosen last
    PlainPrintPreview = 57609,  // preview by the print kind chosen last
    Delete = 32804,
    Exit = 57665,
    // Edit menu
    Retouch = 32805,
    // View menu: the still picture
    StillZoomIn = 32799,
    StillZoomOut = 32800,
    StillFitToScreen = 32802,
    StillFullScreen = 32819,
    ZoomRect = 32801,  // also the toolbar's zoom tool
    RefreshThumbnails = 32803,
    // Live menu
    LiveOn = 32837,
    LiveZoomIn = 32839,
    LiveZoomOut = 32840,
    LiveFitToScreen = 32841,
    LiveFullScreen = 32842,
    DisplayRight = 32838,
    // Option menu
    ExternalTrigger = 32843,
    Scale = 32845,
    Annotation = 32846,
    Maintenance = 32602,
    FixedWindowSize = 32604,
    LauncherProperty = 32844,
    // Help menu
    About = 57664,
    // Toolbar: tools and the zoom buttons of the left (main) and right (sub) pane
    AnnotationTool = 32829,
    ScaleTool = 32830,
    MainPaneZoomIn = 32847,
    MainPaneZoomOut = 32848,
    MainPaneFitToScreen = 32849,
    MainPaneFullScreen = 32822,
    ArrowTool = 32811,
    HandTool = 32792,
    RightButton = 32825,
    LiveButton = 32820,
    SubPaneZoomIn = 32824,
    SubPaneZoomOut = 32826,
    SubPaneFitToScreen = 32828,
    SubPaneFullScreen = 32827,
    // User tools: FirstUserTool + the tool's index
    FirstUserTool = 43044,
};

// The number an action carries.
constexpr int commandNumber(CommandId command) {
    return static_cast<int>(command);
}

// The command of the user tool at `index` of the user-tool list.
constexpr CommandId userToolCommand(int index) {
    return static_cast<CommandId>(commandNumber(CommandId::FirstUserTool) + index);
}

}  // namespace lumo
