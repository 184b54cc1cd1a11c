#pragma once

#include <QColor>
#include <QWidget>

namespace lumo {

// A level meter: fills from the left (horizontal) or the bottom (vertical) up to the current
// value and draws a line at the peak value.
class CMonitorBar : public QWidget {
    Q_OBJECT

public:
    explicit CMonitorBar(QWidget* parent = nullptr);

    // The range is stored low-high whichever order it is given in.
    void setRange(int a, int b);
    int rangeLow() const { return low_; }
    int rangeHigh() const { return high_; }
    // The current value is kept relative to the low end and never below 0; it raises the peak.
    void setValue(int value);
    int currentValue() const { return current_; }
    int peakValue() const { return peak_; }
    void resetValues();  // current and peak back to 0
    void clearPeak() {
        peak_ = current_;
        update();
    }
    void setOrientation(Qt::Orientation orientation);
    void setFillColor(const QColor& color);
    void setPeakColor(const QColor& color);
    void setDrawingEnabled(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scaled(int value, int extent) const;

    int low_ = 0;
    int high_ = 100;
    int current_ = 0;
    int peak_ = 0;
    Qt::Orientation orientation_ = Qt::Horizontal;
    QColor fill_{0, 255, 0};
    QColor peakColor_{255, 0, 0};
    bool drawing_ = true;
};

}  // namespace lumo
