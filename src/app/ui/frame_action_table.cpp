/*
 * Holds one constant table of the main window's commands, grouped by the menu or toolbar that
 * shows them, and hands it out as a span. FrameActions makes one QAction per row in this order and
 * later finds an action by scanning the rows for its name and taking the action at the same index.
 * A name given twice would therefore leave the later row unreachable by name. Fields a row leaves
 * out take the struct's defaults: no keys, no icons, no tip, not checkable, always enabled. A key
 * text such as "Ctrl++; Ctrl+=" becomes two shortcuts, and an empty theme icon means the program's
 * own drawing alone.
 */
#include "app/ui/frame_action_table.h"

#include <array>

namespace lumo {

namespace {

using E = ActionEnabling;
namespace a = action;

// Picture zoom takes Ctrl with +, = (the same key unshifted), - and 0; live zoom takes Ctrl+Alt
// with the same keys. Live zoom on Ctrl+Shift would share the physical keys of Ctrl++ on layouts
// where + is Shift+=, and neither command would run.
constexpr std::array kRows{
    // File menu
    FrameActionRow{a::kOpen, "&Open", "Open", "Ctrl+O", "document-open", "open",
                   "Open a picture file"},
    FrameActionRow{a::kSave, "&Save", "Save", "Ctrl+S", "document-save", "save",
                   "Save the picture on screen", false, E::WithPicture},
    FrameActionRow{a::kSaveAs, "Save &As...", "Save As", "Ctrl+Shift+S", "document-save-as", "save",
                   nullptr, false, E::WithPicture},
    FrameActionRow{a::kLoadSettingFile, "Load", nullptr},
    FrameActionRow{a::kSaveSettingFile, "Save", nullptr},
    FrameActionRow{a::kPrint, "&Print...", "Print", nullptr, "document-print", "print",
                   "Print the picture on screen"},
    FrameActionRow{a::kPrintPreview, "Print Pre&view", "Preview", nullptr, "document-print-preview",
                   "print-preview", "Show the page as it will be printed"},
    FrameActionRow{a::kLayoutPrint, "Layout Print", nullptr},
    FrameActionRow{a::kLayoutPreview, "Layout Preview", nullptr},
    FrameActionRow{a::kPrinterSetting, "P&rinter Setting...", nullptr},
    // Ctrl+P and its preview repeat the kind of print chosen last; no menu shows them.
    FrameActionRow{a::kPlainPrint, "Print", nullptr, "Ctrl+P"},
    FrameActionRow{a::kPlainPrintPreview, "Print Preview", nullptr},
    FrameActionRow{a::kDelete, "Delete", "Delete", nullptr, "edit-delete", "delete",
                   "Delete the pictures checked in the thumbnail strip"},
    FrameActionRow{a::kExit, "E&xit", nullptr, "Ctrl+Q", "application-exit"},
    // Edit menu
    FrameActionRow{a::kRetouch, "&Retouch", "Retouch", nullptr, "", "retouch",
                   "Retouch the picture on screen", false, E::WithPicture},
    FrameActionRow{a::kPreviousUnsaved, "Previous &Unsaved Picture", nullptr, nullptr, nullptr,
                   nullptr, "Shows again the unsaved picture a newer shot replaced", false,
                   E::WithKeptShot},
    // View menu: the still picture
    FrameActionRow{a::kStillZoomIn, "Zoom +", nullptr, "Ctrl++; Ctrl+=", "zoom-in", "zoom-in"},
    FrameActionRow{a::kStillZoomOut, "Zoom -", nullptr, "Ctrl+-", "zoom-out", "zoom-out"},
    FrameActionRow{a::kStillFit, "&Fit to Screen", nullptr, "Ctrl+0", "zoom-fit-best", "zoom-fit"},
    FrameActionRow{a::kStillFullScreen, "Fu&ll Screen", nullptr, "F11", "view-fullscreen",
                   "full-screen"},
    FrameActionRow{a::kZoomRect, "Zoom Re&ct", "Zoom", nullptr, "zoom-select", "zoom-rect",
                   "Zoom tool: drag a rectangle on the picture to enlarge it", true},
    FrameActionRow{a::kRefreshThumbnails, "&Refresh Thumbnail", nullptr, "F5", "view-refresh",
                   "refresh"},
    // Live menu
    FrameActionRow{a::kLiveOn, "&On", nullptr, "Ctrl+L", "camera-video", "live", nullptr, true},
    FrameActionRow{a::kLiveZoomIn, "Zoom +", nullptr, "Ctrl+Alt++; Ctrl+Alt+=", "zoom-in",
                   "zoom-in"},
    FrameActionRow{a::kLiveZoomOut, "Zoom -", nullptr, "Ctrl+Alt+-", "zoom-out", "zoom-out"},
    FrameActionRow{a::kLiveFit, "&Fit to Screen", nullptr, "Ctrl+Alt+0", "zoom-fit-best",
                   "zoom-fit"},
    FrameActionRow{a::kLiveFullScreen, "Fu&ll Screen", nullptr, "Shift+F11", "view-fullscreen",
                   "full-screen"},
    FrameActionRow{a::kDisplayRight, "Display &Right", nullptr, nullptr, "", "swap-displays",
                   nullptr, true},
    // Option menu
    FrameActionRow{a::kExternalTrigger, "External Tri&gger", nullptr, nullptr, nullptr, nullptr,
                   nullptr, true},
    FrameActionRow{a::kScale, "&Scale", nullptr},
    FrameActionRow{a::kAnnotation, "&Annotation", nullptr},
    FrameActionRow{a::kMaintenance, "Maintenance", nullptr},
    FrameActionRow{a::kFixedWindowSize, "Fixed Window Size", nullptr, nullptr, nullptr, nullptr,
                   nullptr, true},
    FrameActionRow{a::kLauncherProperty, "&Launcher Property", nullptr},
    // Help menu
    FrameActionRow{a::kUserGuide, "User &Guide", "User Guide", "F1", nullptr, nullptr,
                   "Open the user guide"},
    FrameActionRow{a::kAbout, "&About...", "About", nullptr, "help-about", "about",
                   "Show the program's version"},
    // Toolbar only: tools and the zoom buttons of the left (main) and right (sub) pane
    FrameActionRow{a::kAnnotationTool, "Annotation", "Annotation", nullptr, "", "annotation",
                   "Draw notes and shapes on the picture"},
    FrameActionRow{a::kScaleTool, "Scale", "Scale", nullptr, "", "scale",
                   "Show a calibrated scale bar"},
    FrameActionRow{a::kMainZoomIn, "+", "+", nullptr, "zoom-in", "zoom-in",
                   "Enlarge the left picture"},
    FrameActionRow{a::kMainZoomOut, "-", "-", nullptr, "zoom-out", "zoom-out",
                   "Reduce the left picture"},
    FrameActionRow{a::kMainFit, "Fit", "Fit", nullptr, "zoom-fit-best", "zoom-fit",
                   "Fit the left picture into its pane"},
    FrameActionRow{a::kMainFullScreen, "Full", "Full", nullptr, "view-fullscreen", "full-screen",
                   "Show the left picture on the whole screen"},
    FrameActionRow{a::kArrowTool, "Arrow", "Arrow", nullptr, "", "pointer",
                   "Pointer tool: click the picture without zooming or moving it", true},
    FrameActionRow{a::kHandTool, "Hand", "Hand", nullptr, "", "hand",
                   "Hand tool: drag the enlarged picture to move it", true},
    FrameActionRow{a::kRightButton, "Right", "Right", nullptr, "", "swap-displays",
                   "Live view on the right (click to swap the two panes)", true},
    FrameActionRow{a::kLiveButton, "Live", "Live", nullptr, "camera-video", "live",
                   "Live view runs while pressed (click to start or stop it)", true},
    FrameActionRow{a::kSubZoomIn, "+", "+", nullptr, "zoom-in", "zoom-in",
                   "Enlarge the right picture"},
    FrameActionRow{a::kSubZoomOut, "-", "-", nullptr, "zoom-out", "zoom-out",
                   "Reduce the right picture"},
    FrameActionRow{a::kSubFit, "Fit", "Fit", nullptr, "zoom-fit-best", "zoom-fit",
                   "Fit the right picture into its pane"},
    FrameActionRow{a::kSubFullScreen, "Full", "Full", nullptr, "view-fullscreen", "full-screen",
                   "Show the right picture on the whole screen"},
    // The EXPOSURE button from the keyboard
    FrameActionRow{a::kExposure, "EXPOSURE", nullptr, "Ctrl+E"},
};

}  // namespace

// The span views the static constexpr array, so it stays valid for the whole run, and every call
// yields the same rows in the same order. FrameActions relies on that: its constructor and its
// Find and UpdateEnabling methods each call this again and pair row i with the action stored at
// index i.
std::span<const FrameActionRow> frameActionRows() {
    return kRows;
}

}  // namespace lumo
