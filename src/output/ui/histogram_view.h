#pragma once

#include <QWidget>
#include <functional>

#include "process/frame_histogram.h"

class QCheckBox;
class QLabel;
class QTimer;

namespace lumo {

// The histogram of the live picture (or of the still shown, when no live frame comes): the
// luminance as grey bars with the red, green and blue curves over them, linear or logarithmic,
// and the shares of pixels clipped at 0 and at 255. Switched on by its own check box; the
// histograms are made by the displays on their route threads, this view only polls the newest
// one a few times a second and paints it.
class HistogramView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;
    static constexpr int kPlotHeight = 72;

    explicit HistogramView(QWidget* parent = nullptr);

    // Wiring: the newest histogram since the last call (false when none arrived), and the
    // switches handed to the displays.
    std::function<bool(FrameHistogram& out)> take;
    std::function<void(bool histogramOn, bool markClipped)> switched;

    void setOn(bool on);
    bool isOn() const;
    // Takes and shows the newest histogram now (the timer does it while on).
    void poll();
    const FrameHistogram& shown() const { return histogram_; }

    QCheckBox* onBox() const { return onBox_; }
    QCheckBox* logBox() const { return logBox_; }
    QCheckBox* markBox() const { return markBox_; }
    QLabel* clipText() const { return clipText_; }
    QWidget* plot() const { return plot_; }

private:
    void applySwitches();
    void paintPlot(QWidget* target);

    FrameHistogram histogram_;
    bool hasHistogram_ = false;
    QCheckBox* onBox_ = nullptr;
    QCheckBox* logBox_ = nullptr;
    QCheckBox* markBox_ = nullptr;
    QLabel* clipText_ = nullptr;
    QWidget* plot_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace lumo
