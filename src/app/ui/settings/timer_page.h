#pragma once

#include "app/ui/settings/settings_page.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace lumo {

class CLimitedSpinBox;

// "Timer": time-lapse on or off, the interval (hours : minutes : seconds), the shot count, and
// the totals they give (time, and size of the pictures uncompressed).
class CKroPropertyPage4 : public CSettingsPage {
    Q_OBJECT

public:
    CKroPropertyPage4(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);
    ~CKroPropertyPage4() override;
    void Refresh() override;
    // The totals of the panel's interval, shot count, exposure and resolution.
    void RecomputeTotals();

    QCheckBox* enableBox() const { return enable_; }
    QSpinBox* hoursBox() const { return hours_; }
    QSpinBox* minutesBox() const { return minutes_; }
    QSpinBox* secondsBox() const { return seconds_; }
    CLimitedSpinBox* shotsBox() const { return shots_; }
    QLabel* totalTimeLabel() const { return totalTime_; }
    QLabel* totalSizeLabel() const { return totalSize_; }
    QLabel* shortestIntervalLabel() const { return shortest_; }
    QLabel* fileNameLabel() const { return fileName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void intervalChanged();

    int observerToken_ = 0;

    QCheckBox* enable_ = nullptr;
    QSpinBox* hours_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QSpinBox* seconds_ = nullptr;
    CLimitedSpinBox* shots_ = nullptr;
    QLabel* totalTime_ = nullptr;
    QLabel* totalSize_ = nullptr;
    QLabel* shortest_ = nullptr;
    QLabel* fileName_ = nullptr;
};

}  // namespace lumo
