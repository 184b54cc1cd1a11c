#include "app/ui/frame_action_table.h"

#include <array>

namespace lumo {

namespace {

using E = ActionEnabling;
namespace a = action;

// Picture zoom takes Ctrl with +, = (the same key unshifted), - and 0; live zoom takes Ctrl+Alt
// with the same keys. Live zoom on Ctrl+Shift would share the physical keys of Ctrl++ on layouts
// where + is Shift+=, and neither command would run.
constexpr std::array kSpecs{
    // File menu
    FrameActionSpec{a::kOpen, "&Open", "Open", "Ctrl+O", "document-open", "open",
                    "Open a picture file"},
    FrameActionSpec{a::kSave, "&Save", "Save", "Ctrl+S", "document-save", "save",
                    "Save the picture on screen", false, E::WithPicture},
    FrameActionSpec{a::kSaveAs, "Save &As...", "Save As", "Ctrl+Shift+S", "document-save-as",
                    "save", nullptr, false, E::WithPicture},
    FrameActionSpec{a::kLoadSettingFile, "Load", nullptr},
    FrameActionSpec{a::kSaveSettingFile, "Save", nullptr},
    FrameActionSpec{a::kPrint, "&Print...", "Print", nullptr, "document-print", "print",
                    "Print the picture on screen"},
    FrameActionSpec{a::kPrintPreview, "Print Pre&view", "Preview", nullptr,
                    "document-print-preview", "print-preview",
                    "Show the page as it will be printed"},
    FrameActionSpec{a::kLayoutPrint, "Layout Print", nullptr},
    FrameActionSpec{a::kLayoutPreview, "Layout Preview", nullptr},
    FrameActionSpec{a::kPrinterSetting, "P&rinter Setting...", nullptr},
    // Ctrl+P and its preview repeat the kind of print chosen last; no menu shows them.
    FrameActionSpec{a::kPlainPrint, "Print", nullptr, "Ctrl+P"},
    FrameActionSpec{a::kPlainPrintPreview, "Print Preview", nullptr},
    FrameActionSpec{a::kDelete, "Delete", "Delete", nullptr, "edit-delete", "delete",
                    "Delete the pictures checked in the thumbnail strip"},
    FrameActionSpec{a::kExit, "E&xit", nullptr, "Ctrl+Q", "application-exit"},
    // Edit menu
    FrameActionSpec{a::kRetouch, "&Retouch", "Retouch", nullptr, "", "retouch",
                    "Retouch the picture on screen", false, E::WithPicture},
    FrameActionSpec{a::kPreviousUnsaved, "Previous &Unsaved Picture", nullptr, nullptr, nullptr,
                    nullptr, "Shows again the unsaved picture a newer shot replaced", false,
                    E::WithKeptShot},
    // View menu: the still picture
    FrameActionSpec{a::kStillZoomIn, "Zoom +", nullptr, "Ctrl++; Ctrl+=", "zoom-in", "zoom-in"},
    FrameActionSpec{a::kStillZoomOut, "Zoom -", nullptr, "Ctrl+-", "zoom-out", "zoom-out"},
    FrameActionSpec{a::kStillFit, "&Fit to Screen", nullptr, "Ctrl+0", "zoom-fit-best", "zoom-fit"},
    FrameActionSpec{a::kStillFullScreen, "Fu&ll Screen", nullptr, "F11", "view-fullscreen",
                    "full-screen"},
    FrameActionSpec{a::kZoomRect, "Zoom Re&ct", "Zoom", nullptr, "zoom-select", "zoom-rect",
                    "Zoom tool: drag a rectangle on the picture to enlarge it", true},
    FrameActionSpec{a::kRefreshThumbnails, "&Refresh Thumbnail", nullptr, "F5", "view-refresh",
                    "refresh"},
    // Live menu
    FrameActionSpec{a::kLiveOn, "&On", nullptr, "Ctrl+L", "camera-video", "live", nullptr, true},
    FrameActionSpec{a::kLiveZoomIn, "Zoom +", nullptr, "Ctrl+Alt++; Ctrl+Alt+=", "zoom-in",
                    "zoom-in"},
    FrameActionSpec{a::kLiveZoomOut, "Zoom -", nullptr, "Ctrl+Alt+-", "zoom-out", "zoom-out"},
    FrameActionSpec{a::kLiveFit, "&Fit to Screen", nullptr, "Ctrl+Alt+0", "zoom-fit-best",
                    "zoom-fit"},
    FrameActionSpec{a::kLiveFullScreen, "Fu&ll Screen", nullptr, "Shift+F11", "view-fullscreen",
                    "full-screen"},
    FrameActionSpec{a::kDisplayRight, "Display &Right", nullptr, nullptr, "", "swap-displays",
                    nullptr, true},
    // Option menu
    FrameActionSpec{a::kExternalTrigger, "External Tri&gger", nullptr, nullptr, nullptr, nullptr,
                    nullptr, true},
    FrameActionSpec{a::kScale, "&Scale", nullptr},
    FrameActionSpec{a::kAnnotation, "&Annotation", nullptr},
    FrameActionSpec{a::kMaintenance, "Maintenance", nullptr},
    FrameActionSpec{a::kFixedWindowSize, "Fixed Window Size", nullptr, nullptr, nullptr, nullptr,
                    nullptr, true},
    FrameActionSpec{a::kLauncherProperty, "&Launcher Property", nullptr},
    // Help menu
    FrameActionSpec{a::kAbout, "&About...", "About", nullptr, "help-about", "about",
                    "Show the program's version"},
    // Toolbar only: tools and the zoom buttons of the left (main) and right (sub) pane
    FrameActionSpec{a::kAnnotationTool, "Annotation", "Annotation", nullptr, "", "annotation",
                    "Draw notes and shapes on the picture"},
    FrameActionSpec{a::kScaleTool, "Scale", "Scale", nullptr, "", "scale",
                    "Show a calibrated scale bar"},
    FrameActionSpec{a::kMainZoomIn, "+", "+", nullptr, "zoom-in", "zoom-in",
                    "Enlarge the left picture"},
    FrameActionSpec{a::kMainZoomOut, "-", "-", nullptr, "zoom-out", "zoom-out",
                    "Reduce the left picture"},
    FrameActionSpec{a::kMainFit, "Fit", "Fit", nullptr, "zoom-fit-best", "zoom-fit",
                    "Fit the left picture into its pane"},
    FrameActionSpec{a::kMainFullScreen, "Full", "Full", nullptr, "view-fullscreen", "full-screen",
                    "Show the left picture on the whole screen"},
    FrameActionSpec{a::kArrowTool, "Arrow", "Arrow", nullptr, "", "pointer",
                    "Pointer tool: click the picture without zooming or moving it", true},
    FrameActionSpec{a::kHandTool, "Hand", "Hand", nullptr, "", "hand",
                    "Hand tool: drag the enlarged picture to move it", true},
    FrameActionSpec{a::kRightButton, "Right", "Right", nullptr, "", "swap-displays",
                    "Live view on the right (click to swap the two panes)", true},
    FrameActionSpec{a::kLiveButton, "Live", "Live", nullptr, "camera-video", "live",
                    "Live view runs while pressed (click to start or stop it)", true},
    FrameActionSpec{a::kSubZoomIn, "+", "+", nullptr, "zoom-in", "zoom-in",
                    "Enlarge the right picture"},
    FrameActionSpec{a::kSubZoomOut, "-", "-", nullptr, "zoom-out", "zoom-out",
                    "Reduce the right picture"},
    FrameActionSpec{a::kSubFit, "Fit", "Fit", nullptr, "zoom-fit-best", "zoom-fit",
                    "Fit the right picture into its pane"},
    FrameActionSpec{a::kSubFullScreen, "Full", "Full", nullptr, "view-fullscreen", "full-screen",
                    "Show the right picture on the whole screen"},
    // The EXPOSURE button from the keyboard
    FrameActionSpec{a::kExposure, "EXPOSURE", nullptr, "Ctrl+E"},
};

}  // namespace

std::span<const FrameActionSpec> frameActionSpecs() {
    return kSpecs;
}

}  // namespace lumo
