/*
 * Keeps a level range plus current and peak values stored relative to the range's low end, and
 * draws them as a bar with a peak line. Each setter stores its value and calls update(), so the
 * next paintEvent shows it. paintEvent scales current and peak to the widget's width or height
 * through scaled().
 */
#include "app/ui/monitor_bar.h"

#include <QPainter>
#include <algorithm>

namespace lumo {

CMonitorBar::CMonitorBar(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle with the base colour before anything else, so Qt need
    // not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMonitorBar::setRange(int a, int b) {
    low_ = std::min(a, b);
    high_ = std::max(a, b);
    update();
}

void CMonitorBar::setValue(int value) {
    // Example: with a range of 20 ... 120, a value of 70 is stored as 50 and a value of 10 as 0.
    // The high end is not applied here; scaled() clamps.
    current_ = std::max(0, value - low_);
    // The peak only rises here; only resetValues and clearPeak lower it.
    peak_ = std::max(peak_, current_);
    update();
}

void CMonitorBar::resetValues() {
    current_ = 0;
    peak_ = 0;
    update();
}

void CMonitorBar::setOrientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    update();
}

void CMonitorBar::setFillColor(const QColor& color) {
    fill_ = color;
    update();
}

void CMonitorBar::setPeakColor(const QColor& color) {
    peakColor_ = color;
    update();
}

void CMonitorBar::setDrawingEnabled(bool on) {
    drawing_ = on;
    update();
}

int CMonitorBar::scaled(int value, int extent) const {
    // A span of at least 1 avoids dividing by zero when low and high are equal. Example: span 100
    // and extent 200 turn 50 into 100, and 150 into 300, clamped to 200. The long long product
    // keeps large values from overflowing int.
    const int span = std::max(1, high_ - low_);
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(value) * extent / span, 0, extent));
}

void CMonitorBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (!drawing_) {
        return;
    }
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int extent = horizontal ? width() : height();
    const int level = scaled(current_, extent);
    const int peak = scaled(peak_, extent);
    if (horizontal) {
        painter.fillRect(0, 0, level, height(), fill_);
    } else {
        // Vertical bars grow upward from the bottom edge.
        painter.fillRect(0, height() - level, width(), level, fill_);
    }
    // A peak of 0 draws no line.
    if (peak > 0) {
        painter.setPen(QPen(peakColor_, 2));
        if (horizontal) {
            painter.drawLine(peak, 0, peak, height());
        } else {
            painter.drawLine(0, height() - peak, width(), height() - peak);
        }
    }
}

}  // namespace lumo
