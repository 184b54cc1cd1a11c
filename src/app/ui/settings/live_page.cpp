/*
 * Builds the Live settings page and links each widget to a control panel call. User clicks and
 * edits go to panel_ through Apply and white-balance calls. Refresh copies doc_ values into the
 * widgets under QSignalBlocker, so loading them sends nothing back. It pushes the tone and AE area
 * size to the panel only when the widget differed. Some handlers also return early while Muted()
 * is true.
 */
#include "app/ui/settings/live_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/control_panel_logic.h"
#include "app/ui/camera_offer.h"
#include "app/ui/control_panel.h"
#include "app/ui/settings/limited_spin_box.h"
#include "document/kro_doc.h"
#include "senslink/camera_features.h"

namespace lumo {
namespace {

// The tone choices keep their stored codes (the Tone setting).
struct ToneChoice {
    int code;
    const char* text;
};
// Each code is the id of its button in tone_. Refresh looks buttons up by the stored Tone value.
constexpr ToneChoice kTones[] = {
    {1034, "0.45 Normal"}, {1035, "1.00 Linear"}, {1037, "0.30"}, {1038, "0.70"}, {1039, "1.50"}};
// This choice gets a button that is hidden and disabled. The user cannot pick it, but Refresh can
// still check it and apply it when the stored Tone holds this code.
constexpr int kHiddenTone = 1039;

}  // namespace

CKroPropertyPage3::CKroPropertyPage3(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : CSettingsPage(panel, doc, parent) {
    auto* layout = new QVBoxLayout(this);

    auto* balance = new QGroupBox(this);
    auto* balanceLayout = new QVBoxLayout(balance);
    colorBalance_ = new QCheckBox(QStringLiteral("Color Balance"), balance);
    colorBalance_->setToolTip(
        QStringLiteral("Applies R, G and B to the live picture and to shots. Uncheck it to "
                       "change the values."));
    balanceLayout->addWidget(colorBalance_);
    auto* balanceRow = new QHBoxLayout;
    balanceLayout->addLayout(balanceRow);
    const char* const names[] = {"R", "G", "B"};
    const char* const colours[] = {"#800000", "#008000", "#000080"};
    for (int c = 0; c < 3; ++c) {
        auto* label = new QLabel(QString::fromLatin1(names[c]), balance);
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(colours[c]));
        // The spin box limits typed values to -10 ... 10, so later casts of the value fit in 16
        // bits.
        channels_[c] = new CLimitedSpinBox(-10, 10, balance);
        // The levels move by twice the value plus 10, so 0 is not neutral: say so.
        channels_[c]->setToolTip(
            QStringLiteral("-10 to 10 (a larger number is taken as 10). Each step moves the "
                           "level by 2: -5 leaves the channel as it is, 0 adds 10, 10 adds 30, "
                           "-10 takes 10 away. Uncheck Color Balance to change the value."));
        balanceRow->addWidget(label);
        balanceRow->addWidget(channels_[c]);
        // The channel index is captured so that one handler can route R, G and B to their own
        // Apply call.
        connect(channels_[c], &QSpinBox::valueChanged, this,
                [this, c](int value) { channelChanged(c, value); });
    }
    layout->addWidget(balance);

    auto* directionBox = new QGroupBox(QStringLiteral("Direction"), this);
    auto* directionGrid = new QGridLayout(directionBox);
    direction_ = new QButtonGroup(this);
    const char* const directions[] = {" 0", "90 CW", "180", "90 CCW"};
    for (int d = 0; d < 4; ++d) {
        auto* button = new QRadioButton(QString::fromLatin1(directions[d]), directionBox);
        // The button id is the direction value itself; Refresh selects by doc_.m_Direction.
        direction_->addButton(button, d);
        // Two rows of two: 0 and 90 CW on top, 180 and 90 CCW below.
        directionGrid->addWidget(button, d / 2, d % 2);
    }
    flip_ = new QCheckBox(QStringLiteral("Flip"), directionBox);
    directionGrid->addWidget(flip_, 0, 2);
    layout->addWidget(directionBox);

    auto* toneBox = new QGroupBox(QStringLiteral("Tone"), this);
    toneBox_ = toneBox;
    auto* toneGrid = new QGridLayout(toneBox);
    tone_ = new QButtonGroup(this);
    int column = 0;
    for (const ToneChoice& choice : kTones) {
        auto* button = new QRadioButton(QString::fromLatin1(choice.text), toneBox);
        // The id is the stored tone code, not the position in the list.
        tone_->addButton(button, choice.code);
        if (choice.code == kHiddenTone) {
            button->hide();
            button->setEnabled(false);
            continue;
        }
        // Only visible buttons advance column, so the hidden choice leaves no gap in the grid.
        toneGrid->addWidget(button, column / 2, column % 2);
        ++column;
    }
    layout->addWidget(toneBox);

    auto* lower = new QHBoxLayout;
    auto* aeBox = new QGroupBox(QStringLiteral("AE Area"), this);
    auto* aeLayout = new QVBoxLayout(aeBox);
    aeArea_ = new QComboBox(aeBox);
    // The item index is the AE area size passed to the panel; Refresh only takes stored sizes 0
    // ... 2.
    aeArea_->addItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    aeLayout->addWidget(aeArea_);
    lower->addWidget(aeBox);
    auto* focusBox = new QGroupBox(QStringLiteral("Focus Mark"), this);
    auto* focusLayout = new QVBoxLayout(focusBox);
    focusMark_ = new QCheckBox(QStringLiteral("On"), focusBox);
    docking_ = new QCheckBox(QStringLiteral("Docking "), focusBox);
    focusLayout->addWidget(focusMark_);
    focusLayout->addWidget(docking_);
    lower->addWidget(focusBox);
    layout->addLayout(lower);

    auto* wbBox = new QGroupBox(QStringLiteral("White Balance"), this);
    auto* wbRow = new QHBoxLayout(wbBox);
    wb_ = new QPushButton(QStringLiteral("WB"), wbBox);
    wb_->setCheckable(true);
    wb_->setToolTip(QStringLiteral("Choose the white balance area on the live picture"));
    start_ = new QPushButton(QStringLiteral("Start"), wbBox);
    start_->setEnabled(false);
    wbRow->addWidget(wb_);
    wbRow->addWidget(start_);
    balanceState_ = new QLabel(wbBox);
    balanceState_->setWordWrap(true);
    balanceState_->setToolTip(
        QStringLiteral("A measured balance is kept and put back at the next start"));
    wbRow->addWidget(balanceState_, 1);
    layout->addWidget(wbBox);
    layout->addStretch(1);

    // clicked fires only on user action, not on setChecked from Refresh. After applying, the R, G
    // and B fields are enabled or disabled to match the new state.
    connect(colorBalance_, &QCheckBox::clicked, this, [this](bool checked) {
        if (Muted()) {
            return;
        }
        panel_.ApplyColorBalance(checked ? 1 : 0);
        enableChannels();
    });
    connect(direction_, &QButtonGroup::idClicked, this,
            [this](int id) { panel_.ApplyDirection(id); });
    connect(flip_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyFlip(checked ? 1 : 0); });
    connect(tone_, &QButtonGroup::idClicked, this, [this](int id) { panel_.ApplyTone(id); });
    connect(aeArea_, &QComboBox::activated, this,
            [this](int index) { panel_.ApplyAeAreaSize(index); });
    connect(focusMark_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyFocusTarget(checked ? 1 : 0); });
    connect(docking_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyFocusDocking(checked ? 1 : 0); });
    // WB is a toggle, and Start is usable only while WB is down.
    connect(wb_, &QPushButton::clicked, this, [this](bool down) {
        start_->setEnabled(down);
        panel_.ToggleBalanceArea(false);
    });
    // After the balance is run and the area choice ended, WB is released and Start disabled again.
    connect(start_, &QPushButton::clicked, this, [this] {
        panel_.RunBalance(false);
        panel_.EndBalanceArea(false);
        releaseWhiteBalance();
    });
}

void CKroPropertyPage3::channelChanged(int channel, int value) {
    if (Muted()) {
        return;
    }
    // The value is already limited to -10 ... 10 by the spin box, so the narrowing keeps it
    // unchanged.
    const auto limited = static_cast<std::int16_t>(value);
    switch (channel) {
        case 0:
            panel_.ApplyRGBRed(limited);
            break;
        case 1:
            panel_.ApplyRGBGreen(limited);
            break;
        // Channel 2 is blue; any other index also lands here.
        default:
            panel_.ApplyRGBBlue(limited);
            break;
    }
}

void CKroPropertyPage3::enableChannels() {
    for (CLimitedSpinBox* box : channels_) {
        // The channel values can be edited only while Color Balance is unchecked.
        box->setEnabled(!colorBalance_->isChecked());
    }
}

void CKroPropertyPage3::releaseWhiteBalance() {
    // Unchecks WB from code without emitting its signals, then disables Start to match.
    const QSignalBlocker block(wb_);
    wb_->setChecked(false);
    start_->setEnabled(false);
}

void CKroPropertyPage3::showCameraOffers() {
    ShowCameraOffer(toneBox_, doc_, kCameraOffersGamma);
}

// The offers are updated before the base class handles the show.
void CKroPropertyPage3::showEvent(QShowEvent* event) {
    showCameraOffers();
    CSettingsPage::showEvent(event);
}

void CKroPropertyPage3::Refresh() {
    {
        const QSignalBlocker block(flip_);
        flip_->setChecked(doc_.m_Flip != 0);
    }
    // A stored direction with no matching button (outside 0 ... 3) leaves the selection unchanged.
    if (QAbstractButton* button = direction_->button(static_cast<int>(doc_.m_Direction))) {
        const QSignalBlocker block(direction_);
        button->setChecked(true);
    }
    // Every Refresh leaves WB up and Start disabled.
    releaseWhiteBalance();
    std::array<double, 3> gains{};
    // gains is passed on only when MeasuredWhiteBalance reports a measured balance; otherwise the
    // text is built from an empty optional.
    balanceState_->setText(QString::fromStdString(WhiteBalanceStateText(
        doc_.MeasuredWhiteBalance(gains) ? std::optional(gains) : std::nullopt)));
    {
        const QSignalBlocker blockMark(focusMark_);
        const QSignalBlocker blockDock(docking_);
        focusMark_->setChecked(doc_.m_FocusTargetState != 0);
        docking_->setChecked(doc_.m_FocusTargetDocking != 0);
    }
    {
        const QSignalBlocker block(colorBalance_);
        // The checked state comes from the panel, not from doc_.
        colorBalance_->setChecked(panel_.ColorBalanceOn());
    }
    const std::int16_t values[] = {doc_.m_RGBRed, doc_.m_RGBGreen, doc_.m_RGBBlue};
    for (int c = 0; c < 3; ++c) {
        const QSignalBlocker block(channels_[c]);
        // QSpinBox keeps stored values outside -10 ... 10 to the range.
        channels_[c]->setValue(values[c]);
    }
    // Run after the Color Balance box is set, so the channels follow its restored state.
    enableChannels();
    showCameraOffers();
    const int toneCode = static_cast<int>(doc_.m_Tone);
    QAbstractButton* tone = tone_->button(toneCode);
    // The tone is applied to the panel only when a button exists for the stored code and it was
    // not already checked. An unknown code changes nothing.
    if (tone != nullptr && tone_->checkedId() != toneCode) {
        {
            const QSignalBlocker block(tone_);
            tone->setChecked(true);
        }
        panel_.ApplyTone(toneCode);
    }
    const int aeSize = static_cast<int>(doc_.m_AeAreaDisplaySize);
    // Sizes outside 0 ... 2 are ignored. A valid size is applied only when the list showed another
    // one.
    if (aeSize >= 0 && aeSize <= 2 && aeArea_->currentIndex() != aeSize) {
        const QSignalBlocker block(aeArea_);
        aeArea_->setCurrentIndex(aeSize);
        panel_.ApplyAeAreaSize(aeSize);
    }
}

}  // namespace lumo
