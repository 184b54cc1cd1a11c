#pragma once

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace lumo {

// The Reset and Apply buttons every retouch page ends with, right-aligned, then the stretch
// that keeps the page's controls at the top.
struct ResetApplyButtons {
    QPushButton* reset;
    QPushButton* apply;
};
ResetApplyButtons addResetApplyRow(QWidget* page, QVBoxLayout* layout);

}  // namespace lumo
