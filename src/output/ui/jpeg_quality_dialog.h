#pragma once

#include <QDialog>

class QRadioButton;

namespace lumo {

// "Jpeg Quality": Fine (0), Normal (1) or Basic (2).
class CKroJpegQuality : public QDialog {
    Q_OBJECT
public:
    // Any preset outside 0-2 counts as 0.
    explicit CKroJpegQuality(int preset, QWidget* parent = nullptr);

    int choice() const;
    QRadioButton* button(int index) const { return buttons_[index]; }

private:
    QRadioButton* buttons_[3] = {};
};

// The quality choice in the range the dialog shows.
int clampJpegQualityChoice(int choice);

}  // namespace lumo
