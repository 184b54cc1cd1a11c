/*
 * Makes the scale bar overlays and the measuring line overlays for both panes, binds both Scale
 * commands to one modeless dialog, and serves that dialog as its ScaleDialogHost. The pane that
 * holds the still is worked out from the document's m_LiveWindowLeft at every call, so the bar and
 * the measuring follow a pane swap. The burner handed to file output keeps plain pointers to the
 * two bars and runs on the save worker. It tries the main bar first.
 */
#include "app/ui/frame_scale.h"

#include <QAction>

#include <utility>

#include "annotation/scale_input.h"
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "output/display_output.h"
#include "output/ui/display_pane.h"
#include "output/ui/measuring_line_overlay.h"
#include "output/ui/scale_bar_overlay.h"

namespace lumo {

FrameScale::FrameScale(CMainFrame& frame) : QObject(&frame), frame_(frame), doc_(frame.Document()) {
    showCaution = [this](const std::string& text, const std::string& caption) {
        frame_.ShowMessage(text, caption, MessageIcon::Warning);
    };
    mainBar_ = new ScaleBarOverlay(frame.MainDisplay(), *frame.MainDisplayPane(), doc_);
    subBar_ = new ScaleBarOverlay(frame.SubDisplay(), *frame.SubDisplayPane(), doc_);
    mainMeasure_ = std::make_unique<MeasuringLineOverlay>(*frame.MainDisplayPane());
    subMeasure_ = std::make_unique<MeasuringLineOverlay>(*frame.SubDisplayPane());

    if (FileCommands* files = frame.Files()) {
        // FileCommands asks through this whether the still pane's bar is shown, and the pane is
        // looked up again at each call.
        files->scaleBarShown = [this] { return stillBar().stillBarShown(); };
    }
    // Runs on the save worker: the bars burn from what the UI thread last built.
    frame.FileOutput().SetScaleBarBurner(
        [main = mainBar_.data(), sub = subBar_.data()](Image& picture) {
            // The sub bar is tried only when the main bar's burnInto answers false.
            if (!main->burnInto(picture)) {
                sub->burnInto(picture);
            }
        });
    for (const char* name : {action::kScale, action::kScaleTool}) {
        frame.Actions().Bind(name, [this] { openDialog(); });
    }
    // After a shot the dialog shows the reduction the shot is saved with: 75, 50 or 25 % (0-2)
    // when a still picture is saved reduced, else none (-1).
    frame.AddRefreshReceiver(hint::kShotTaken, [this](std::uint32_t) {
        if (!dialog_) {
            return;
        }
        const bool reduced =
            doc_.StillModeSelected() && doc_.m_ResizeSave == 1 && doc_.m_ResizeSaveSize <= 2;
        dialog_->setResizeChoice(reduced ? static_cast<int>(doc_.m_ResizeSaveSize) : -1);
    });
}

FrameScale::~FrameScale() {
    if (dialog_) {
        // A dialog still open when this object goes clears the document's open flag here, because
        // its finished handler is tied to this object.
        doc_.m_toolWindows.setScaleDialogOpen(false);
    }
}

bool FrameScale::stillOnMain() const {
    return frame_.Document().m_LiveWindowLeft != 1;
}

ScaleBarOverlay& FrameScale::stillBar() const {
    return stillOnMain() ? *mainBar_ : *subBar_;
}

void FrameScale::openDialog() {
    // The document's refusal is checked before the open-dialog test, so a refused command shows
    // the caution even when the dialog is already up.
    if (const auto refusal = frame_.Document().m_toolWindows.refuseScaleDialog()) {
        showCaution(std::string(*refusal), std::string(ToolWindowExclusion::kCaption));
        return;
    }
    if (dialog_) {
        return;
    }
    dialog_ = new CKroScaleDialog(frame_.Document(), *this, &frame_);
    frame_.Document().m_toolWindows.setScaleDialogOpen(true);
    // After the dialog is deleted, dialog_ (a QPointer) reads null, so the next openDialog makes a
    // new one.
    connect(dialog_, &QDialog::finished, this, [this] {
        frame_.Document().m_toolWindows.setScaleDialogOpen(false);
        if (dialog_) {
            dialog_->deleteLater();
        }
    });
    dialog_->show();
}

bool FrameScale::hasCapturedPicture() const {
    const ImageState state = frame_.Document().GetImageState();
    return state == ImageState::Captured || state == ImageState::CapturedSaved;
}

void FrameScale::startMeasuring() {
    // A measurement already running is finished and its length dropped, so only one overlay
    // measures at a time.
    if (measuring_ != nullptr) {
        measuring_->finish();
    }
    measuring_ = &measuringLine(stillOnMain());
    measuring_->start();
}

std::optional<MeasuredLine> FrameScale::finishMeasuring() {
    if (measuring_ == nullptr) {
        return std::nullopt;
    }
    // measuring_ is cleared before finish, so a second call, or a call without startMeasuring,
    // answers nullopt.
    const std::optional<double> length = std::exchange(measuring_, nullptr)->finish();
    if (!length) {
        return std::nullopt;
    }
    const CKroDisplayOutput& still = stillOnMain() ? frame_.MainDisplay() : frame_.SubDisplay();
    // The fine flag comes from the still pane's capture info, which is looked up after measuring
    // because the panes may have been swapped meanwhile.
    return MeasuredLine{*length, still.StillCaptureInfo().fine != 0};
}

void FrameScale::redrawScaleBars() {
    for (ScaleBarOverlay* bar : {mainBar_.data(), subBar_.data()}) {
        if (bar != nullptr) {
            bar->invalidate();
        }
    }
}

}  // namespace lumo
