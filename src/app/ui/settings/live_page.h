#pragma once

#include <cstdint>

#include "app/ui/settings/settings_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace lumo {

class CLimitedSpinBox;

// "Live": colour balance, direction and flip, tone, AE area size, focus mark, and the white
// balance run (WB to choose the area, Start to measure) with the balance in force.
class CKroPropertyPage3 : public CSettingsPage {
    Q_OBJECT

public:
    CKroPropertyPage3(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);
    void Refresh() override;

    QCheckBox* colorBalanceBox() const { return colorBalance_; }
    CLimitedSpinBox* channelBox(int channel) const { return channels_[channel]; }  // R, G, B
    QButtonGroup* directionGroup() const { return direction_; }
    QCheckBox* flipBox() const { return flip_; }
    QButtonGroup* toneGroup() const { return tone_; }
    QWidget* toneBox() const { return toneBox_; }
    QComboBox* aeAreaList() const { return aeArea_; }
    QCheckBox* focusMarkBox() const { return focusMark_; }
    QCheckBox* dockingBox() const { return docking_; }
    QPushButton* wbButton() const { return wb_; }
    QPushButton* startButton() const { return start_; }
    QLabel* balanceStateLabel() const { return balanceState_; }

protected:
    // The camera may have been opened since the last Refresh: what it offers is shown again.
    void showEvent(QShowEvent* event) override;

private:
    void showCameraOffers();
    void channelChanged(int channel, int value);
    void releaseWhiteBalance();
    void enableChannels();

    QCheckBox* colorBalance_ = nullptr;
    CLimitedSpinBox* channels_[3] = {};
    QButtonGroup* direction_ = nullptr;
    QCheckBox* flip_ = nullptr;
    QButtonGroup* tone_ = nullptr;
    QWidget* toneBox_ = nullptr;
    QComboBox* aeArea_ = nullptr;
    QCheckBox* focusMark_ = nullptr;
    QCheckBox* docking_ = nullptr;
    QPushButton* wb_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* balanceState_ = nullptr;
};

}  // namespace lumo
