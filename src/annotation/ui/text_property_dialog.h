#pragma once

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

#include "annotation/ann_properties.h"
#include "annotation/ui/ann_dialog_parts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

// The text tool's dialog: font, text colour, background colour and flag, and (mode 1, an
// object) the text. Mode 0 edits the tool's defaults and hides the text.
class CKroAnnoTextSet : public QDialog {
    Q_OBJECT
public:
    CKroAnnoTextSet(int mode, const AnnProperties& values, QWidget* parent = nullptr);

    // font, fontSize (tenths of a point), lineColour (text), fillColour (background), fill
    // (background on) and text.
    AnnProperties values() const;

    // Replaceable questions. The font question answers a font and its text colour.
    std::function<std::optional<std::pair<QFont, QColor>>(const QFont&, const QColor&, QWidget*)>
        askFont;
    ColourQuestion askColour = defaultColourQuestion();

    // The font record of a font chosen in the font dialog (scalable: it may turn).
    static FontRecord recordFromFont(const QFont& font, const FontRecord& previous);

private:
    void refresh();

    AnnProperties values_;
    QLabel* face_;
    QLabel* size_;
    QLabel* style_;
    QPushButton* sample_;
    QCheckBox* background_;
    QLineEdit* text_ = nullptr;
};

}  // namespace lumo
