#pragma once

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

#include "document/setting_codecs.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace lumo {

// What the print-type dialog edits: pictures per page, captions on or off, the caption font
// and the dialog's size in tenths of a point.
struct PrintTypeChoice {
    int layout = 1;
    bool title = true;
    FontRecord font;
    int sizeTenths = 20;
};

// The caption font a record stands for.
QFont printCaptionFont(const FontRecord& font, int sizeTenths);

// "Print Type Image": 1, 2, 4 or 6 pictures to a page with a drawing of the four layouts, the
// "Title" check box and the caption font with its three describing lines.
class CKroPrintType : public QDialog {
    Q_OBJECT
public:
    // A layout other than 2, 4 or 6 shows as 1.
    explicit CKroPrintType(const PrintTypeChoice& preset, QWidget* parent = nullptr);

    PrintTypeChoice Choice() const;

    // The font dialog; replaceable in tests. Answers the chosen font, or nothing on Cancel.
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;
    // The colour dialog; replaceable in tests. Answers an invalid colour on Cancel.
    std::function<QColor(const QColor& current)> chooseColour;

    QRadioButton* LayoutButton(int index) const { return layouts_[index]; }
    QCheckBox* TitleBox() const { return title_; }
    QString FontLine(int line) const;
    void SetFont();
    void SetColour();

private:
    void ShowFontLines();

    QRadioButton* layouts_[4] = {};
    QCheckBox* title_ = nullptr;
    QLabel* lines_[3] = {};
    FontRecord font_;
    int sizeTenths_ = 20;
};

}  // namespace lumo
