#pragma once

#include "merge/ui/hue_dialog.h"

namespace lumo {

// "Add Color": a new named hue for a channel's colour list (name at most 30 characters).
class ColorAddDialog : public HueDialog {
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 30;

    ColorAddDialog(const std::string& tablePath, QWidget* parent = nullptr);

    // OK: closes when the fields are accepted.
    void confirm();
};

}  // namespace lumo
