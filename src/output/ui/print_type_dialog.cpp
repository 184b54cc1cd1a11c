/*
 * Asks how a picture is printed: a title box, four layouts as radio buttons with a drawing of
 * each, three labels describing the caption font, and buttons to change the font and its colour.
 * The font record and size in tenths are copied from the preset and changed only through SetFont
 * and SetColour, each going through a callable (chooseFont, chooseColour) that the constructor
 * points at the Qt font and colour dialogs. Choice() gathers the checked layout, the title box and
 * the font state into a PrintTypeChoice.
 */
#include "output/ui/print_type_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "imaging/ui/qt_text.h"
#include "output/print_font_text.h"
#include "output/print_layout.h"

namespace lumo {
namespace {

// The four layouts as empty rectangles, one drawing per radio button.
class LayoutDrawing : public QWidget {
public:
    // A fixed height leaves room for the 46-pixel pages drawn four pixels from the top.
    explicit LayoutDrawing(QWidget* parent) : QWidget(parent) { setFixedHeight(56); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // Each layout gets a quarter of the width with a 34 x 46 page centred in it: width 400
        // puts the first page at x 33.
        const int slot = width() / 4;
        for (int i = 0; i < 4; ++i) {
            const QRect page(i * slot + slot / 2 - 17, 4, 34, 46);
            painter.drawRect(page);
            const PrintGrid grid = gridForLayout(kLayoutChoices[i]);
            for (int cell = 0; cell < grid.perPage(); ++cell) {
                // The cell's picture area is inset two pixels on each side and kept at least one
                // pixel across.
                const PrintRect r = printPictureArea(
                    printCell(page.width(), page.height(), grid, cell), !grid.single());
                painter.drawRect(page.x() + static_cast<int>(r.x) + 2,
                                 page.y() + static_cast<int>(r.y) + 2,
                                 std::max(1, static_cast<int>(r.width) - 4),
                                 std::max(1, static_cast<int>(r.height) - 4));
            }
        }
    }
};

}  // namespace

QFont printCaptionFont(const FontRecord& font, int sizeTenths) {
    QFont result(toQString(font.face));
    result.setPointSizeF(printFontPoints(font, sizeTenths));
    result.setWeight(static_cast<QFont::Weight>(
        std::clamp<int>(font.weight == 0 ? 400 : static_cast<int>(font.weight), 100, 900)));
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setStrikeOut(font.strikeOut != 0);
    return result;
}

CKroPrintType::CKroPrintType(const PrintTypeChoice& preset, QWidget* parent)
    : QDialog(parent), font_(preset.font), sizeTenths_(preset.sizeTenths) {
    setObjectName(QStringLiteral("printType"));
    setWindowTitle(tr("Print Type Image"));
    auto* layout = new QVBoxLayout(this);
    title_ = new QCheckBox(tr("Title"), this);
    title_->setChecked(preset.title);
    layout->addWidget(title_);

    auto* radios = new QHBoxLayout;
    // A preset layout that matches none of the four falls back to the first.
    int chosen = 0;
    for (int i = 0; i < 4; ++i) {
        layouts_[i] = new QRadioButton(tr("%1 Image on 1 Page").arg(kLayoutChoices[i]), this);
        radios->addWidget(layouts_[i]);
        if (preset.layout == kLayoutChoices[i]) {
            chosen = i;
        }
    }
    layouts_[chosen]->setChecked(true);
    layout->addLayout(radios);
    layout->addWidget(new LayoutDrawing(this));

    for (QLabel*& line : lines_) {
        line = new QLabel(this);
        layout->addWidget(line);
    }
    auto* fontButtons = new QHBoxLayout;
    auto* setFont = new QPushButton(tr("Set Font"), this);
    setFont->setObjectName(QStringLiteral("setFont"));
    auto* setColour = new QPushButton(tr("Color"), this);
    setColour->setObjectName(QStringLiteral("setColour"));
    fontButtons->addWidget(setFont);
    fontButtons->addWidget(setColour);
    fontButtons->addStretch();
    layout->addLayout(fontButtons);
    connect(setFont, &QPushButton::clicked, this, &CKroPrintType::SetFont);
    connect(setColour, &QPushButton::clicked, this, &CKroPrintType::SetColour);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A cancelled font dialog comes back as an empty optional, which SetFont ignores.
    chooseFont = [this](const QFont& current) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, this, tr("Font"));
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    chooseColour = [this](const QColor& current) {
        return QColorDialog::getColor(current, this, tr("Color"));
    };
    ShowFontLines();
}

PrintTypeChoice CKroPrintType::Choice() const {
    PrintTypeChoice choice;
    for (int i = 0; i < 4; ++i) {
        if (layouts_[i]->isChecked()) {
            choice.layout = kLayoutChoices[i];
        }
    }
    choice.title = title_->isChecked();
    choice.font = font_;
    choice.sizeTenths = sizeTenths_;
    return choice;
}

QString CKroPrintType::FontLine(int line) const {
    return lines_[line]->text();
}

void CKroPrintType::SetFont() {
    // The picker opens on the font as it currently prints.
    const std::optional<QFont> chosen = chooseFont(printCaptionFont(font_, sizeTenths_));
    if (!chosen) {
        return;
    }
    const std::string face = chosen->family().toStdString();
    // The face name is cut to FontRecord::kFaceMax bytes of its UTF-8 form.
    font_.face = face.substr(0, FontRecord::kFaceMax);
    font_.weight = chosen->weight();
    font_.italic = chosen->italic() ? 1 : 0;
    font_.underline = chosen->underline() ? 1 : 0;
    font_.strikeOut = chosen->strikeOut() ? 1 : 0;
    // The point size goes back through setPrintFontPoints along with sizeTenths_.
    setPrintFontPoints(font_, sizeTenths_, chosen->pointSizeF());
    ShowFontLines();
}

void CKroPrintType::SetColour() {
    const std::uint32_t bgr = printFontColour(font_);
    // The stored colour keeps red in the low byte and blue in the third, so 0x0000ff opens the
    // picker at pure red.
    const QColor chosen = chooseColour(QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff));
    // A cancelled colour dialog gives an invalid colour, which leaves the font unchanged.
    if (chosen.isValid()) {
        setPrintFontColour(font_, static_cast<std::uint8_t>(chosen.red()),
                           static_cast<std::uint8_t>(chosen.green()),
                           static_cast<std::uint8_t>(chosen.blue()));
    }
}

// The three labels show, in order, the face, the size and the style.
void CKroPrintType::ShowFontLines() {
    lines_[0]->setText(toQString(printFontFaceLine(font_)));
    lines_[1]->setText(toQString(printFontSizeLine(font_, sizeTenths_)));
    lines_[2]->setText(toQString(printFontStyleLine(font_)));
}

}  // namespace lumo
