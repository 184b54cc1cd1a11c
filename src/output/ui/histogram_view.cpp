/*
 * Shows a histogram of frames it does not make: while the On box is checked, a timer polls `take`
 * for the newest histogram, keeps it in histogram_, writes the clipped shares into the label and
 * asks the plot to repaint. The plot child has no state of its own and calls back into paintPlot,
 * which reads histogram_ and the Log box. Changes to On and Mark clipped go out through
 * `switched`, while Log only repaints. Switching off stops the timer and drops the histogram, so
 * the plot paints only its background until a new one arrives.
 */
#include "output/ui/histogram_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {
namespace {

// The plot paints itself through the view, which holds the histogram.
class HistogramPlot : public QWidget {
public:
    // Holds the view's paint callback; as a child of the view it is deleted with it, so the
    // captured view pointer stays valid.
    HistogramPlot(std::function<void(QWidget*)> paint, QWidget* parent)
        : QWidget(parent), paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override { paint_(this); }

private:
    std::function<void(QWidget*)> paint_;
};

}  // namespace

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("histogram"));
    onBox_ = new QCheckBox(QStringLiteral("Histogram"), this);
    logBox_ = new QCheckBox(QStringLiteral("Log"), this);
    markBox_ = new QCheckBox(QStringLiteral("Mark clipped"), this);
    markBox_->setToolTip(
        QStringLiteral("Shows pixels at 255 in red and pixels at 0 in blue in live view"));
    clipText_ = new QLabel(this);
    clipText_->setObjectName(QStringLiteral("histogramClipText"));
    plot_ = new HistogramPlot([this](QWidget* target) { paintPlot(target); }, this);
    plot_->setFixedHeight(kPlotHeight);
    plot_->setMinimumWidth(128);
    timer_ = new QTimer(this);
    timer_->setInterval(kPollMs);

    auto* switches = new QHBoxLayout;
    switches->setContentsMargins(0, 0, 0, 0);
    switches->addWidget(onBox_);
    switches->addWidget(logBox_);
    switches->addWidget(markBox_);
    switches->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(1);
    layout->addLayout(switches);
    layout->addWidget(plot_);
    layout->addWidget(clipText_);

    // On and Mark clipped both go through applySwitches so the displays always hear both flags;
    // Log changes only the drawing, so it just repaints. qOverload<> picks QWidget's argument-free
    // update.
    connect(onBox_, &QCheckBox::toggled, this, &HistogramView::applySwitches);
    connect(markBox_, &QCheckBox::toggled, this, &HistogramView::applySwitches);
    connect(logBox_, &QCheckBox::toggled, plot_, qOverload<>(&QWidget::update));
    connect(timer_, &QTimer::timeout, this, &HistogramView::poll);
    // At construction `switched` is still empty, so this call only hides the unchecked parts and
    // stops the timer.
    applySwitches();
}

void HistogramView::setOn(bool on) {
    // setChecked emits toggled only on a change, so setting the current state runs no
    // applySwitches.
    onBox_->setChecked(on);
}

bool HistogramView::isOn() const {
    return onBox_->isChecked();
}

void HistogramView::applySwitches() {
    const bool on = onBox_->isChecked();
    logBox_->setVisible(on);
    markBox_->setVisible(on);
    plot_->setVisible(on);
    clipText_->setVisible(on);
    if (on) {
        timer_->start();
    } else {
        timer_->stop();
        // Forgetting the histogram keeps a stale plot from showing when the box is checked again.
        hasHistogram_ = false;
        clipText_->clear();
    }
    if (switched) {
        // Marking is reported only while the histogram is on: On off with Mark checked sends
        // (false, false).
        switched(on, on && markBox_->isChecked());
    }
}

void HistogramView::poll() {
    // With no provider wired, or nothing new, the last histogram and its label stay as they are.
    if (!take || !take(histogram_)) {
        return;
    }
    hasHistogram_ = true;
    clipText_->setText(QStringLiteral("Clipped: 0 %1   255 %2")
                           .arg(QString::fromStdString(clipShareText(histogram_.blackShare())),
                                QString::fromStdString(clipShareText(histogram_.whiteShare()))));
    plot_->update();
}

void HistogramView::paintPlot(QWidget* target) {
    QPainter p(target);
    const QRect area = target->rect();
    p.fillRect(area, QColor(24, 24, 24));
    // Under two pixels either way there is no room for a plot, so only the background is filled.
    if (!hasHistogram_ || area.width() < 2 || area.height() < 2) {
        return;
    }
    // One column per grey level, fewer when the plot is narrower: width 512 gives 256 columns of
    // step 2.0, width 128 gives 128 columns of step 1.0.
    const int columns = std::min(256, area.width());
    // One less than the height, so a full curve point at bottom minus height lands on the top row
    // and not above it.
    const int height = area.height() - 1;
    const bool log = logBox_->isChecked();
    const double step = static_cast<double>(area.width()) / columns;
    const std::vector<int> luminance =
        histogramBars(histogram_, FrameHistogram::kLuminance, log, columns, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    for (int c = 0; c < columns; ++c) {
        const int bar = luminance[static_cast<std::size_t>(c)];
        // Each bar stands on the bottom row: it starts bar - 1 rows above it and is bar rows tall;
        // a zero bar draws nothing.
        p.drawRect(QRectF(c * step, area.bottom() - bar + 1, step, bar));
    }
    // A grey histogram has only the luminance bars; the colour curves are drawn for colour
    // pictures alone.
    if (!histogram_.grey) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        const std::pair<FrameHistogram::Channel, QColor> curves[] = {
            {FrameHistogram::kRed, QColor(255, 70, 70)},
            {FrameHistogram::kGreen, QColor(70, 230, 70)},
            {FrameHistogram::kBlue, QColor(90, 140, 255)}};
        for (const auto& [channel, colour] : curves) {
            const std::vector<int> bars = histogramBars(histogram_, channel, log, columns, height);
            QPainterPath path;
            for (int c = 0; c < columns; ++c) {
                // Curve points sit at column centres, so with step 2.0 column 0 is at x = 1.0.
                const QPointF point((c + 0.5) * step,
                                    area.bottom() - bars[static_cast<std::size_t>(c)]);
                if (c == 0) {
                    path.moveTo(point);
                } else {
                    path.lineTo(point);
                }
            }
            p.setPen(QPen(colour, 1));
            p.drawPath(path);
        }
    }
    // The clipped ends, marked when any pixel sits there.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Three-pixel strips at the edges, blue on the left for pixels at 0 and red on the right,
    // ending on area.right(), for pixels at 255.
    if (histogram_.clippedBlack > 0) {
        p.fillRect(QRect(area.left(), area.top(), 3, area.height()), QColor(80, 120, 255));
    }
    if (histogram_.clippedWhite > 0) {
        p.fillRect(QRect(area.right() - 2, area.top(), 3, area.height()), QColor(255, 60, 60));
    }
}

}  // namespace lumo
