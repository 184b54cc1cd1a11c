#pragma once

// The two small windows a route keeps alive while a step blocks: the capture/balance progress
// window with its STOP button and the save animation. The UI implements these interfaces;
// every call may come from a worker thread, so an implementation forwards to the UI thread
// (queued calls) and answers IsStopPressed from an atomic flag.

#include <string>

namespace lumo {

// Progress kinds: the document's full-size flag for a shot (0 Quick, 1 Fine), 2 for a balance.
enum ProgressKind : int {
    kProgressExposure = 0,
    kProgressAssembling = 1,
    kProgressBalance = 2,
};

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Clears the STOP-pressed flag, bar range 0..100 at 0, button text "STOP", the title and
    // the first text.
    virtual void Prepare(const std::string& title, const std::string& text) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsStopPressed() const = 0;
    // Moves the bar and sets the text.
    virtual void SetProgress(int percent, const std::string& text) = 0;
    // Sets the text only (after STOP).
    virtual void SetText(const std::string& text) = 0;
};

class SaveAnimationWindow {
public:
    virtual ~SaveAnimationWindow() = default;
    virtual void Show() = 0;  // shown and brought to the foreground
    virtual void Hide() = 0;
    virtual void SetText(const std::string& text) = 0;
};

// Window texts. `secondary` selects black (1) or white (0) balance for kind 2.
std::string ProgressTitle(int kind, int secondary);
std::string ProgressText(int kind, int secondary, int percent);
// The text a freshly prepared window shows: a Fine shot starts with the exposure text too.
std::string ProgressFirstText(int kind, int secondary);
inline constexpr const char* kProgressTerminating = "terminating operation. Please wait.";
inline constexpr const char* kProgressCaption = "Capturing";
inline constexpr const char* kSaveCaption = "LUMO-1  Save...";
// The shot's time line under the progress text: "Exposure 20 s: 12 s left", and once the
// exposure time has passed, that the picture is being made. Empty without an exposure time.
std::string ProgressTimeText(const std::string& exposureText, double exposureSeconds,
                             double elapsedSeconds);
// Frame n (0..3) of the save animation.
std::string SaveFrameText(int frame);

}  // namespace lumo
