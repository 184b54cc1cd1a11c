/*
 * Builds the white/black balance page: Point and Rectangle Area choices, White, Black and Start
 * buttons, and the shared Reset/Apply row. Every button click is re-emitted as message() with one
 * Message code, and the owner decides what each code does. Start stays disabled until the owner
 * calls setStartEnabled(true) once a sample has been picked.
 */
#include "retouch/ui/balance_page.h"
#include "retouch/ui/page_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumo {

BalancePage::BalancePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    point_ = new QRadioButton(tr("Point"), this);
    area_ = new QRadioButton(tr("Rectangle Area"), this);
    // Point is the default choice; the two radio buttons share a parent, so Qt makes them
    // exclusive.
    point_->setChecked(true);
    layout->addWidget(point_);
    layout->addWidget(area_);
    auto* sample = new QHBoxLayout;
    white_ = new QPushButton(tr("White"), this);
    black_ = new QPushButton(tr("Black"), this);
    white_->setToolTip(tr("Pick a white sample on the picture"));
    black_->setToolTip(tr("Pick a black sample on the picture"));
    start_ = new QPushButton(tr("Start"), this);
    sample->addWidget(white_);
    sample->addWidget(black_);
    sample->addWidget(start_);
    layout->addLayout(sample);
    const ResetApplyButtons buttons = addResetApplyRow(this, layout);
    reset_ = buttons.reset;
    apply_ = buttons.apply;
    // Each lambda captures only this, and the connection is tied to the page's lifetime.
    connect(white_, &QPushButton::clicked, this, [this] { emit message(kWhite); });
    connect(black_, &QPushButton::clicked, this, [this] { emit message(kBlack); });
    connect(start_, &QPushButton::clicked, this, [this] { emit message(kStart); });
    connect(reset_, &QPushButton::clicked, this, [this] { emit message(kReset); });
    connect(apply_, &QPushButton::clicked, this, [this] { emit message(kApply); });
    // reset() only disables Start; it leaves the radio choice as it is.
    reset();
}

bool BalancePage::pointSelected() const {
    return point_->isChecked();
}

void BalancePage::setStartEnabled(bool enabled) {
    start_->setEnabled(enabled);
}

void BalancePage::reset() {
    // The owner enables Start again after a point or area is picked.
    start_->setEnabled(false);
}

}  // namespace lumo
