#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "imaging/hls_color.h"
#include "merge/color_table.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSlider;

namespace lumo {

class ColorLabel;

// What the add and modify colour dialogs share: a name, a hue (edit, slider, strip and
// swatch) and "..." to take both from the dye table.
class HueDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxHue = 240;

    QString name() const { return name_; }
    int hue() const { return hue_; }
    Rgb color() const { return colour_; }

    QLineEdit* nameEdit() const { return nameEdit_; }
    QLineEdit* hueEdit() const { return hueEdit_; }
    QSlider* slider() const { return slider_; }
    ColorLabel* strip() const { return strip_; }
    ColorLabel* swatch() const { return swatch_; }
    QPushButton* listButton() const { return listButton_; }
    QPushButton* okButton() const { return okButton_; }

    // Enter in the hue edit: the typed hue moves the slider and the swatch; the dialog stays.
    void applyTypedHue();
    // "...": the dye list; its choice fills the name and the hue.
    void chooseFromTable();

    // Replaceable for tests; the defaults show a message box and the list dialog.
    std::function<void(const QString& text, const QString& caption)> showMessage;
    std::function<std::optional<ColorTableEntry>()> chooseFromList;

protected:
    HueDialog(const QString& title, const QString& okText, std::string tablePath, QWidget* parent);

    // Takes the fields; false, with the reason shown, when one is refused. maxNameLength 0
    // sets no limit.
    bool takeFields(int maxNameLength);
    // The slider, the edit and the swatch at `hue`.
    void showHue(int hue);
    void keyPressEvent(QKeyEvent* event) override;

    QLineEdit* nameEdit_;
    QLineEdit* hueEdit_;
    QSlider* slider_;
    ColorLabel* strip_;
    ColorLabel* swatch_;
    QPushButton* listButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QHBoxLayout* buttonRow_;
    QString name_;
    int hue_ = 0;
    Rgb colour_;

private:
    std::string tablePath_;
};

}  // namespace lumo
