#pragma once

// Every command of the main window, declared once: a stable name (the action's object name, the
// key menus, the toolbar, features and tests look it up by), its menu text, the toolbar's short
// text, shortcuts, icon, tip, whether it shows a state, and when it may be used.

#include <span>

namespace lumo {

// When an action may be triggered, beyond the window taking input at all.
enum class ActionEnabling {
    Always,
    WithPicture,   // a picture is on screen (Save, Save As, Retouch)
    WithKeptShot,  // an unsaved shot was replaced by a newer one
};

struct FrameActionRow {
    const char* name;
    const char* text;       // the menu's caption, with its mnemonic
    const char* shortText;  // the toolbar button's text; null: the caption without its mnemonic
    // Portable key texts separated by "; " (the first is the one menus show); null: none.
    const char* keys = nullptr;
    const char* themeIcon = nullptr;     // freedesktop icon name; null or empty: the own drawing
    const char* fallbackIcon = nullptr;  // :/icons/<name>.svg; null: no icon
    const char* tip = nullptr;           // null: the short text
    bool checkable = false;
    ActionEnabling enabling = ActionEnabling::Always;
};

// The stable names, for the code that wires or looks up an action.
namespace action {
inline constexpr const char* kOpen = "open";
inline constexpr const char* kSave = "save";
inline constexpr const char* kSaveAs = "saveAs";
inline constexpr const char* kLoadSettingFile = "loadSettingFile";
inline constexpr const char* kSaveSettingFile = "saveSettingFile";
inline constexpr const char* kPrint = "print";
inline constexpr const char* kPrintPreview = "printPreview";
inline constexpr const char* kLayoutPrint = "layoutPrint";
inline constexpr const char* kLayoutPreview = "layoutPreview";
inline constexpr const char* kPrinterSetting = "printerSetting";
inline constexpr const char* kPlainPrint = "plainPrint";
inline constexpr const char* kPlainPrintPreview = "plainPrintPreview";
inline constexpr const char* kDelete = "delete";
inline constexpr const char* kExit = "exit";
inline constexpr const char* kRetouch = "retouch";
inline constexpr const char* kPreviousUnsaved = "previousUnsavedPicture";
inline constexpr const char* kStillZoomIn = "stillZoomIn";
inline constexpr const char* kStillZoomOut = "stillZoomOut";
inline constexpr const char* kStillFit = "stillFitToScreen";
inline constexpr const char* kStillFullScreen = "stillFullScreen";
inline constexpr const char* kZoomRect = "zoomRect";
inline constexpr const char* kRefreshThumbnails = "refreshThumbnails";
inline constexpr const char* kLiveOn = "liveOn";
inline constexpr const char* kLiveZoomIn = "liveZoomIn";
inline constexpr const char* kLiveZoomOut = "liveZoomOut";
inline constexpr const char* kLiveFit = "liveFitToScreen";
inline constexpr const char* kLiveFullScreen = "liveFullScreen";
inline constexpr const char* kDisplayRight = "displayRight";
inline constexpr const char* kExternalTrigger = "externalTrigger";
inline constexpr const char* kScale = "scale";
inline constexpr const char* kAnnotation = "annotation";
inline constexpr const char* kMaintenance = "maintenance";
inline constexpr const char* kFixedWindowSize = "fixedWindowSize";
inline constexpr const char* kLauncherProperty = "launcherProperty";
inline constexpr const char* kUserGuide = "userGuide";
inline constexpr const char* kAbout = "about";
inline constexpr const char* kAnnotationTool = "annotationTool";
inline constexpr const char* kScaleTool = "scaleTool";
inline constexpr const char* kMainZoomIn = "mainPaneZoomIn";
inline constexpr const char* kMainZoomOut = "mainPaneZoomOut";
inline constexpr const char* kMainFit = "mainPaneFitToScreen";
inline constexpr const char* kMainFullScreen = "mainPaneFullScreen";
inline constexpr const char* kArrowTool = "arrowTool";
inline constexpr const char* kHandTool = "handTool";
inline constexpr const char* kRightButton = "rightButton";
inline constexpr const char* kLiveButton = "liveButton";
inline constexpr const char* kSubZoomIn = "subPaneZoomIn";
inline constexpr const char* kSubZoomOut = "subPaneZoomOut";
inline constexpr const char* kSubFit = "subPaneFitToScreen";
inline constexpr const char* kSubFullScreen = "subPaneFullScreen";
inline constexpr const char* kExposure = "exposure";
}  // namespace action

// The whole table, in no particular order (menus and the toolbar list the names they show).
std::span<const FrameActionRow> frameActionRows();

}  // namespace lumo
