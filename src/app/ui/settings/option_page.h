#pragma once

#include "app/ui/settings/settings_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace lumo {

class CLimitedSpinBox;

// "Option": colour, black and white or negative; enhancement with its offsets; shading
// correction with its level; cooling; saving reduced; auto print.
class CKroPropertyPage5 : public CSettingsPage {
    Q_OBJECT

public:
    CKroPropertyPage5(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);
    void Refresh() override;

    QButtonGroup* colorGroup() const { return color_; }
    QCheckBox* enhanceBox() const { return enhance_; }
    QCheckBox* enhanceLiveBox() const { return enhanceLive_; }
    CLimitedSpinBox* contrastBox() const { return contrast_; }
    CLimitedSpinBox* levelBox() const { return level_; }
    CLimitedSpinBox* sharpnessBox() const { return sharpness_; }
    QCheckBox* shadingBox() const { return shading_; }
    CLimitedSpinBox* shadingLevelBox() const { return shadingLevel_; }
    QCheckBox* shadingLiveBox() const { return shadingLive_; }
    QCheckBox* coolingBox() const { return cooling_; }
    QWidget* enhancementGroup() const { return enhanceGroup_; }
    QCheckBox* reduceBox() const { return reduce_; }
    QComboBox* reduceSizeList() const { return reduceSize_; }
    QCheckBox* autoPrintBox() const { return autoPrint_; }

protected:
    // The camera may have been opened since the last Refresh: what it offers is shown again.
    void showEvent(QShowEvent* event) override;

private:
    void showCameraOffers();
    void shadingClicked(bool checked);
    void shadingLiveClicked(bool checked);
    void enableEdits();

    QButtonGroup* color_ = nullptr;
    QCheckBox* enhance_ = nullptr;
    QCheckBox* enhanceLive_ = nullptr;
    CLimitedSpinBox* contrast_ = nullptr;
    CLimitedSpinBox* level_ = nullptr;
    CLimitedSpinBox* sharpness_ = nullptr;
    QCheckBox* shading_ = nullptr;
    CLimitedSpinBox* shadingLevel_ = nullptr;
    QCheckBox* shadingLive_ = nullptr;
    QCheckBox* cooling_ = nullptr;
    QWidget* enhanceGroup_ = nullptr;
    QCheckBox* reduce_ = nullptr;
    QComboBox* reduceSize_ = nullptr;
    QCheckBox* autoPrint_ = nullptr;
};

}  // namespace lumo
