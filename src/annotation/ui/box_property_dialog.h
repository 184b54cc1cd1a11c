#pragma once

#include <QDialog>

#include <functional>

#include "annotation/ann_properties.h"
#include "annotation/ui/ann_dialog_parts.h"

class QCheckBox;
class QComboBox;

namespace lumo {

// The box tools' property dialog: width, colour, square (circle) and fill. Mode 0 rectangle,
// 1 ellipse, 2 polygon (no square box). A colour chosen here becomes both the line and the
// fill colour; an untouched colour keeps the two as they were.
class CKroAnnoRectSet : public QDialog {
    Q_OBJECT
public:
    CKroAnnoRectSet(int mode, const AnnProperties& values, QWidget* parent = nullptr);

    AnnProperties values() const { return values_; }

    ColourQuestion askColour = defaultColourQuestion();
    std::function<void(const QString& text)> showRefusal;

    void accept() override;

private:
    AnnProperties values_;
    QComboBox* width_;
    AnnColourButton* colour_;
    QCheckBox* square_;
    QCheckBox* fill_;
};

}  // namespace lumo
