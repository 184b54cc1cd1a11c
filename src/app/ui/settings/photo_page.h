/*
 * Declares the Photo settings page: a pair of mode radio buttons with one resolution list each, a
 * format list, the Auto Save box and a sensitivity list, with accessors that return each control.
 */
#pragma once

#include "app/ui/settings/settings_page.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace lumo {

// "Photo": Fine or Quick with their resolutions, the file format, Auto Save and sensitivity.
class CKroPropertyPage1 : public CSettingsPage {
    Q_OBJECT

public:
    CKroPropertyPage1(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);
    void Refresh() override;

    QRadioButton* fineButton() const { return fine_; }
    QRadioButton* quickButton() const { return quick_; }
    QComboBox* fineList() const { return fineList_; }
    QComboBox* quickList() const { return quickList_; }
    QComboBox* formatList() const { return format_; }
    QCheckBox* autoSaveBox() const { return autoSave_; }
    QComboBox* sensitivityList() const { return sensitivity_; }

private:
    // chooseMode applies the mode to the panel; enableLists only switches which resolution list is
    // usable.
    void chooseMode(bool fine);
    void enableLists(bool fine);

    QRadioButton* fine_ = nullptr;
    QRadioButton* quick_ = nullptr;
    QComboBox* fineList_ = nullptr;
    QComboBox* quickList_ = nullptr;
    QComboBox* format_ = nullptr;
    QCheckBox* autoSave_ = nullptr;
    QComboBox* sensitivity_ = nullptr;
};

}  // namespace lumo
