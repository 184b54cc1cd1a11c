#pragma once

#include "merge/ui/hue_dialog.h"

namespace lumo {

// "Modify Color": renames an entry of a channel's colour list, changes its hue or deletes it.
// A preset (fixed) keeps its colour; a grey keeps its colour, having no hue.
class ColorModifyDialog : public HueDialog {
    Q_OBJECT

public:
    ColorModifyDialog(const QString& name, Rgb colour, bool mayDelete, bool fixed,
                      const std::string& tablePath, QWidget* parent = nullptr);

    QPushButton* deleteButton() const { return deleteButton_; }
    bool deleteRequested() const { return deleteRequested_; }

    // "Modify" and "Delete": both close only with a name.
    void confirm();
    void requestDelete();

private:
    QPushButton* deleteButton_;
    Rgb given_;
    bool grey_;
    bool deleteRequested_ = false;
};

}  // namespace lumo
