/*
 * Keeps a working copy of the annotation properties and lets the user edit the font, text colour,
 * background colour, background flag and, in mode 1, the text. Each button's handler asks through
 * the replaceable askFont or askColour question, writes any answer into the copy and calls
 * refresh. refresh rewrites the three labels and restyles the sample button from the copy.
 * recordFromFont turns a chosen QFont back into a FontRecord, and values returns the copy with the
 * line edit's text laid over it when there is one.
 */
#include "annotation/ui/text_property_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "annotation/tool_defaults.h"
#include "annotation/ui/qt_ann_painter.h"
#include "imaging/ui/qt_text.h"

namespace lumo {

// Starting from `previous` keeps every field this function does not set.
FontRecord CKroAnnoTextSet::recordFromFont(const QFont& font, const FontRecord& previous) {
    FontRecord r = previous;
    // The face name is cut to kFaceMax characters.
    r.face = font.family().toStdString().substr(0, FontRecord::kFaceMax);
    // The pixel size is used when the font has one; otherwise points become pixels at 96 per inch,
    // e.g. 12 pt gives 16 px.
    const int pixels = font.pixelSize() > 0
                           ? font.pixelSize()
                           : static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    // The height is stored negated and is never smaller than 1 in magnitude, so a zero pixel size
    // gives -1.
    r.height = -std::max(1, pixels);
    r.width = 0;
    r.weight = font.weight();
    r.italic = font.italic() ? 1 : 0;
    r.underline = font.underline() ? 1 : 0;
    r.strikeOut = font.strikeOut() ? 1 : 0;
    r.outPrecision = kScalableFontPrecision;
    return r;
}

CKroAnnoTextSet::CKroAnnoTextSet(int mode, const AnnProperties& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(QStringLiteral("Text Setting"));
    // The default question shows Qt's font dialog. It passes the colour back unchanged because
    // that dialog offers no colour, and it answers std::nullopt on Cancel.
    askFont = [](const QFont& preset, const QColor& colour,
                 QWidget* owner) -> std::optional<std::pair<QFont, QColor>> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, preset, owner);
        if (!ok) {
            return std::nullopt;
        }
        return std::make_pair(f, colour);
    };
    auto* grid = new QGridLayout(this);
    face_ = new QLabel(this);
    face_->setObjectName(QStringLiteral("faceLabel"));
    size_ = new QLabel(this);
    size_->setObjectName(QStringLiteral("sizeLabel"));
    style_ = new QLabel(this);
    style_->setObjectName(QStringLiteral("styleLabel"));
    auto* set = new QPushButton(QStringLiteral("SET"), this);
    set->setObjectName(QStringLiteral("fontButton"));
    auto* textColour = new QPushButton(QStringLiteral("Text Color"), this);
    textColour->setObjectName(QStringLiteral("textColourButton"));
    sample_ = new QPushButton(QStringLiteral("Back Ground Color"), this);
    sample_->setObjectName(QStringLiteral("backgroundButton"));
    sample_->setMinimumHeight(40);
    background_ = new QCheckBox(QStringLiteral("Back Ground"), this);
    background_->setObjectName(QStringLiteral("backgroundBox"));
    // The box is set before the toggled connection below is made, so this does not call the
    // handler.
    background_->setChecked(values.fill);
    grid->addWidget(face_, 0, 0, 1, 2);
    grid->addWidget(size_, 1, 0, 1, 2);
    grid->addWidget(style_, 2, 0, 1, 2);
    grid->addWidget(set, 3, 0);
    grid->addWidget(textColour, 3, 1);
    grid->addWidget(sample_, 4, 0, 1, 2);
    grid->addWidget(background_, 5, 0, 1, 2);
    // Only mode 1 creates text_. In mode 0 it stays nullptr, and values and the focus call below
    // check for that.
    if (mode == 1) {
        auto* label = new QLabel(QStringLiteral("Text :"), this);
        text_ = new QLineEdit(toQString(values.text), this);
        text_->setObjectName(QStringLiteral("textEdit"));
        grid->addWidget(label, 6, 0);
        grid->addWidget(text_, 6, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 7, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(set, &QPushButton::clicked, this, [this] {
        QFont preset = fontFromRecord(values_.font);
        // fontSize is in tenths of a point, so 120 gives 12.0 pt. std::max keeps the preset
        // positive: 0 or a negative value gives 0.1 pt.
        preset.setPointSizeF(std::max(1, values_.fontSize) / 10.0);
        if (const auto chosen = askFont(preset, colourFromRef(values_.lineColour), this)) {
            values_.font = recordFromFont(chosen->first, values_.font);
            // The point size is used when the font has one; otherwise pixels become points at 96
            // per inch, e.g. 16 px gives 12 pt.
            const double points = chosen->first.pointSizeF() > 0
                                      ? chosen->first.pointSizeF()
                                      : chosen->first.pixelSize() * 72.0 / 96.0;
            // The value is stored in tenths and limited to 8 to 72 points, e.g. a 100 pt choice is
            // stored as 720.
            values_.fontSize = std::clamp(static_cast<int>(std::lround(points * 10.0)), 80, 720);
            // The colour returned by the font question becomes the text colour.
            values_.lineColour = refFromColour(chosen->second);
            refresh();
        }
    });
    connect(textColour, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(colourFromRef(values_.lineColour), this)) {
            values_.lineColour = refFromColour(*c);
            refresh();
        }
    });
    connect(sample_, &QPushButton::clicked, this, [this] {
        if (const auto c = askColour(colourFromRef(values_.fillColour), this)) {
            values_.fillColour = refFromColour(*c);
            refresh();
        }
    });
    connect(background_, &QCheckBox::toggled, this, [this](bool on) {
        values_.fill = on;
        refresh();
    });
    // Fills the labels and the sample before the dialog is shown.
    refresh();
    if (text_ != nullptr) {
        text_->setFocus();
    }
}

void CKroAnnoTextSet::refresh() {
    face_->setText(toQString(fontFaceLabel(values_.font)));
    size_->setText(toQString(fontSizeLabel(values_.fontSize)));
    style_->setText(toQString(fontStyleLabel(values_.font)));
    // The sample: the caption in the font at 10 points, on the background when it is on.
    FontRecord sampleRecord = values_.font;
    // The sample is drawn at 10 points using the dialog's logical DPI: at 96 DPI, 10 * 96 / 72 =
    // 13.33, which rounds to a height of -13.
    sampleRecord.height = -static_cast<int>(std::lround(10.0 * logicalDpiX() / 72.0));
    sample_->setFont(fontFromRecord(sampleRecord));
    const QColor text = colourFromRef(values_.lineColour);
    // Without the background, the sample takes the palette's button colour, so it looks unfilled.
    const QColor back =
        values_.fill ? colourFromRef(values_.fillColour) : palette().color(QPalette::Button);
    // QColor::name gives "#rrggbb", which the style sheet accepts.
    sample_->setStyleSheet(
        QStringLiteral("color: %1; background-color: %2;").arg(text.name(), back.name()));
}

AnnProperties CKroAnnoTextSet::values() const {
    AnnProperties v = values_;
    // Only mode 1 replaces the text. In mode 0 the text passed to the constructor comes back
    // unchanged.
    if (text_ != nullptr) {
        v.text = text_->text().toStdString();
    }
    return v;
}

}  // namespace lumo
