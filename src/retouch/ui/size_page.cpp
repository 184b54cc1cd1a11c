/*
 * Builds the Size page: two labels in a fixed-width font for the current and new size, a combo of
 * four percentages, and a Reset/Apply row. All three user actions leave through the single
 * message(int) signal with a kChoice, kReset or kApply code. The page computes no sizes itself:
 * its texts are written in from outside through setCurrentText and setNewText.
 */
#include "retouch/ui/size_page.h"
#include "retouch/ui/page_buttons.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

SizePage::SizePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The fixed-width font keeps the digits of the two size texts lined up.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    current_ = new QLabel(this);
    new_ = new QLabel(this);
    current_->setFont(fixed);
    new_->setFont(fixed);
    combo_ = new QComboBox(this);
    // Index 0 to 3 follows this list order: 100 %, 75 %, 50 %, 25 %.
    combo_->addItems({QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                      QStringLiteral("25%")});
    form->addRow(tr("Current Size"), current_);
    form->addRow(tr("New Size"), new_);
    form->addRow(QString(), combo_);
    layout->addLayout(form);
    const ResetApplyButtons buttons = addResetApplyRow(this, layout);
    reset_ = buttons.reset;
    apply_ = buttons.apply;
    // activated fires only on the user's choice, so setChoice from code sends no message.
    connect(combo_, &QComboBox::activated, this, [this] { emit message(kChoice); });
    connect(reset_, &QPushButton::clicked, this, [this] { emit message(kReset); });
    connect(apply_, &QPushButton::clicked, this, [this] { emit message(kApply); });
}

int SizePage::choice() const {
    return combo_->currentIndex();
}

void SizePage::setChoice(int choice) {
    combo_->setCurrentIndex(choice);
}

void SizePage::setCurrentText(const QString& text) {
    current_->setText(text);
}

void SizePage::setNewText(const QString& text) {
    new_->setText(text);
}

}  // namespace lumo
