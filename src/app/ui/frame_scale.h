#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "annotation/ui/scale_dialog.h"
#include "annotation/ui/scale_dialog_host.h"
#include "output/ui/scale_bar_overlay.h"

namespace lumo {

class CMainFrame;
class DisplayPane;
class MeasuringLineOverlay;

// The scale calibration in the main window: the Scale command and its dialog, the bars of both
// panes, the measuring line, and the bar burnt into a saved copy when the user chose it.
class FrameScale : public QObject, public ScaleDialogHost {
    Q_OBJECT
public:
    explicit FrameScale(CMainFrame& frame);
    ~FrameScale() override;

    // Option > Scale and the toolbar's Scale: the dialog, unless the annotation palette is open
    // or the dialog already is.
    void openDialog();
    CKroScaleDialog* dialog() const { return dialog_; }

    // The bar of the pane showing the still picture.
    ScaleBarOverlay& stillBar() const;
    ScaleBarOverlay& bar(bool mainPane) const { return mainPane ? *mainBar_ : *subBar_; }
    MeasuringLineOverlay& measuringLine(bool mainPane) const {
        return mainPane ? *mainMeasure_ : *subMeasure_;
    }

    // Replaceable in tests: a caution with its caption.
    std::function<void(const std::string& text, const std::string& caption)> showCaution;

    // ScaleDialogHost.
    bool hasCapturedPicture() const override;
    void startMeasuring() override;
    std::optional<MeasuredLine> finishMeasuring() override;
    void redrawScaleBars() override;

private:
    bool stillOnMain() const;

    CMainFrame& frame_;
    CKroDoc& doc_;  // outlives the frame, so it may be used while the frame goes down
    // Children of the panes, which may go before the dialog does when the window closes.
    QPointer<ScaleBarOverlay> mainBar_;
    QPointer<ScaleBarOverlay> subBar_;
    std::unique_ptr<MeasuringLineOverlay> mainMeasure_;
    std::unique_ptr<MeasuringLineOverlay> subMeasure_;
    MeasuringLineOverlay* measuring_ = nullptr;
    QPointer<CKroScaleDialog> dialog_;
};

}  // namespace lumo
