#pragma once

#include <QDialog>

#include <functional>

#include "annotation/ann_properties.h"
#include "annotation/ui/ann_dialog_parts.h"

class QComboBox;
class QLabel;

namespace lumo {

// The line tools' property dialog: width, arrow style (straight lines only) and colour.
// Mode 0 straight line, 1 polyline, 2 free hand.
class CKroAnnoLineSet : public QDialog {
    Q_OBJECT
public:
    CKroAnnoLineSet(int mode, const AnnProperties& values, QWidget* parent = nullptr);

    // After OK: width, arrow style and colour replaced, the rest as given.
    AnnProperties values() const { return values_; }

    // Replaceable questions (tests answer them).
    ColourQuestion askColour = defaultColourQuestion();
    std::function<void(const QString& text)> showRefusal;

    void accept() override;

private:
    AnnProperties values_;
    QComboBox* width_;
    QComboBox* arrows_;
    QLabel* styleLabel_;
    AnnColourButton* colour_;
};

}  // namespace lumo
