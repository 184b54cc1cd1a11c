#pragma once

#include <QDialog>

class QCheckBox;

namespace lumo {

// "Overlay Select": which overlays are drawn into a saved picture. selection() is 0 none,
// 1 annotations, 2 scale bar, 3 both; 0 after Cancel.
class CKroOverlaySelect : public QDialog {
    Q_OBJECT
public:
    CKroOverlaySelect(bool annotationsExist, bool scaleBarExists, QWidget* parent = nullptr);

    int selection() const;
    QCheckBox* annotationBox() const { return annotation_; }
    QCheckBox* scaleBox() const { return scale_; }

private:
    QCheckBox* annotation_ = nullptr;
    QCheckBox* scale_ = nullptr;
};

}  // namespace lumo
