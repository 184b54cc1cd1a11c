/*
 * Builds the Options page for colour mode, enhancement offsets, shading correction, cooling,
 * reduced-size saving and auto print. Widget clicks and edits go to panel_, some only when Muted()
 * is false. Refresh loads doc_ and panel state into the widgets through signal-blocking helpers,
 * so loading triggers no Apply calls, except cooling, which is pushed when it changed. enableEdits
 * keeps the offset fields and the shading level disabled while their feature's box is checked.
 */
#include "app/ui/settings/option_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/camera_offer.h"
#include "app/ui/control_panel.h"
#include "app/ui/settings/limited_spin_box.h"
#include "document/kro_doc.h"
#include "senslink/camera_features.h"

namespace lumo {
namespace {

// Enhancement offsets outside 0 ... 15 would be put back to 0 at the next start; the shading
// gain is defined up to a level of 100.
constexpr int kMaxOffset = 15;
// Upper bound of the shading level field; stored levels are clamped to 0 ... 100 in Refresh.
constexpr int kShadingLevelLimit = 100;

// Sets the box without emitting signals, so a loaded value is not applied back to the panel.
void setChecked(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Same as above for a spin box: the value is shown without reaching the valueChanged handlers.
void setValue(CLimitedSpinBox* box, int value) {
    const QSignalBlocker block(box);
    box->setValue(value);
}

}  // namespace

CKroPropertyPage5::CKroPropertyPage5(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : CSettingsPage(panel, doc, parent) {
    auto* layout = new QVBoxLayout(this);

    auto* colorBox = new QGroupBox(QStringLiteral("Color"), this);
    auto* colorRow = new QHBoxLayout(colorBox);
    color_ = new QButtonGroup(this);
    // "&&" shows a single "&" in the button text, because a lone "&" marks a keyboard shortcut.
    const char* const modes[] = {"Color", "B&&W", "Negative"};
    for (int m = 0; m < 3; ++m) {
        auto* button = new QRadioButton(QString::fromLatin1(modes[m]), colorBox);
        // The id is the colour mode value; Refresh selects by doc_.m_ColorMode.
        color_->addButton(button, m);
        colorRow->addWidget(button);
    }
    layout->addWidget(colorBox);

    auto* enhanceBox = new QGroupBox(this);
    enhanceGroup_ = enhanceBox;
    auto* enhanceGrid = new QGridLayout(enhanceBox);
    enhance_ = new QCheckBox(QStringLiteral("Enhancement"), enhanceBox);
    enhanceLive_ = new QCheckBox(QStringLiteral("Live"), enhanceBox);
    // All three offsets share the range 0 ... 15; typed values outside it are limited to it.
    contrast_ = new CLimitedSpinBox(0, kMaxOffset, enhanceBox);
    level_ = new CLimitedSpinBox(0, kMaxOffset, enhanceBox);
    sharpness_ = new CLimitedSpinBox(0, kMaxOffset, enhanceBox);
    // The Enhancement box spans the label and field columns, with Live beside it.
    enhanceGrid->addWidget(enhance_, 0, 0, 1, 2);
    enhanceGrid->addWidget(enhanceLive_, 0, 2);
    enhanceGrid->addWidget(new QLabel(QStringLiteral("Contrast:"), enhanceBox), 1, 0);
    enhanceGrid->addWidget(contrast_, 1, 1);
    enhanceGrid->addWidget(new QLabel(QStringLiteral("Level:"), enhanceBox), 2, 0);
    enhanceGrid->addWidget(level_, 2, 1);
    enhanceGrid->addWidget(new QLabel(QStringLiteral("Sharpness:"), enhanceBox), 3, 0);
    enhanceGrid->addWidget(sharpness_, 3, 1);
    layout->addWidget(enhanceBox);

    auto* shadingRow = new QHBoxLayout;
    shading_ = new QCheckBox(QStringLiteral("Shading Correction:"), this);
    shadingLevel_ = new CLimitedSpinBox(0, kShadingLevelLimit, this);
    shadingLive_ = new QCheckBox(QStringLiteral("Live"), this);
    shadingRow->addWidget(shading_);
    shadingRow->addWidget(shadingLevel_);
    shadingRow->addWidget(shadingLive_);
    layout->addLayout(shadingRow);

    cooling_ = new QCheckBox(QStringLiteral("Enable Cooling"), this);
    layout->addWidget(cooling_);
    auto* reduceRow = new QHBoxLayout;
    reduce_ = new QCheckBox(QStringLiteral("Reduce Resolution"), this);
    reduceSize_ = new QComboBox(this);
    // Index 0 is 75%, 1 is 50% and 2 is 25%; the index is what goes to the panel.
    reduceSize_->addItems({QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%")});
    reduceRow->addWidget(reduce_);
    reduceRow->addWidget(reduceSize_);
    layout->addLayout(reduceRow);
    autoPrint_ = new QCheckBox(QStringLiteral("Auto Print"), this);
    layout->addWidget(autoPrint_);
    layout->addStretch(1);

    connect(color_, &QButtonGroup::idClicked, this, [this](int id) { panel_.ApplyColorMode(id); });
    connect(enhance_, &QCheckBox::clicked, this, [this](bool checked) {
        panel_.ApplyEnhance(checked ? 1 : 0);
        // Updates which offset fields can be edited now that enhancement changed.
        enableEdits();
    });
    connect(enhanceLive_, &QCheckBox::clicked, this, [this](bool checked) {
        if (!Muted()) {
            panel_.ApplyEnhanceLive(checked ? 1 : 0);
        }
    });
    connect(contrast_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!Muted()) {
            panel_.ApplyContrastOffset(value);
        }
    });
    connect(level_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!Muted()) {
            panel_.ApplyLevelOffset(value);
        }
    });
    connect(sharpness_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!Muted()) {
            panel_.ApplySharpnessOffset(value);
        }
    });
    // Shading goes through shadingClicked, which updates the enabled state before applying.
    connect(shading_, &QCheckBox::clicked, this, &CKroPropertyPage5::shadingClicked);
    connect(shadingLevel_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!Muted()) {
            panel_.ApplyShadingLevel(value);
        }
    });
    connect(shadingLive_, &QCheckBox::clicked, this, &CKroPropertyPage5::shadingLiveClicked);
    connect(cooling_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyCooling(checked ? 1 : 0); });
    connect(reduce_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyResizeSave(checked ? 1 : 0); });
    connect(reduceSize_, &QComboBox::activated, this,
            [this](int index) { panel_.ApplyResizeSaveSize(index); });
    connect(autoPrint_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyAutoPrint(checked ? 1 : 0); });
}

void CKroPropertyPage5::enableEdits() {
    // Offsets can be edited only while enhancement is off, and the shading level only while
    // shading correction is off.
    const bool enhanceOff = !enhance_->isChecked();
    contrast_->setEnabled(enhanceOff);
    level_->setEnabled(enhanceOff);
    sharpness_->setEnabled(enhanceOff);
    shadingLevel_->setEnabled(!shading_->isChecked());
}

void CKroPropertyPage5::shadingClicked(bool checked) {
    if (Muted()) {
        return;
    }
    // The level field's state follows the box before the panel is told.
    enableEdits();
    panel_.ApplyShading(checked ? 1 : 0);
}

void CKroPropertyPage5::shadingLiveClicked(bool checked) {
    if (!Muted()) {
        panel_.ApplyShadingLive(checked ? 1 : 0);
    }
}

void CKroPropertyPage5::showCameraOffers() {
    // The enhancement group and the cooling box are each passed to ShowCameraOffer with their own
    // offer.
    ShowCameraOffer(enhanceGroup_, doc_, kCameraOffersEnhancement);
    ShowCameraOffer(cooling_, doc_, kCameraOffersCooling);
}

void CKroPropertyPage5::showEvent(QShowEvent* event) {
    showCameraOffers();
    CSettingsPage::showEvent(event);
}

void CKroPropertyPage5::Refresh() {
    setChecked(autoPrint_, doc_.m_AutoPrint != 0);
    if (QAbstractButton* button = color_->button(static_cast<int>(doc_.m_ColorMode))) {
        const QSignalBlocker block(color_);
        button->setChecked(true);
    }
    setChecked(enhance_, doc_.m_AutoEnhance != 0);
    // The stored offsets are unsigned and are capped at 15 before the int cast, so a large stored
    // value cannot turn negative. Example: 20 is shown as 15.
    setValue(contrast_,
             static_cast<int>(std::min<std::uint32_t>(doc_.m_ContrastOffset, kMaxOffset)));
    setValue(level_, static_cast<int>(std::min<std::uint32_t>(doc_.m_LevelOffset, kMaxOffset)));
    setValue(sharpness_,
             static_cast<int>(std::min<std::uint32_t>(doc_.m_SharpnessOffset, kMaxOffset)));
    const int size = static_cast<int>(doc_.m_ResizeSaveSize);
    {
        const QSignalBlocker block(reduceSize_);
        // A stored size outside 0 ... 2 shows index 0 (75%).
        reduceSize_->setCurrentIndex(size >= 0 && size <= 2 ? size : 0);
    }
    setChecked(reduce_, doc_.m_ResizeSave != 0);
    setChecked(enhanceLive_, doc_.m_AutoEnhanceLive != 0);
    // Both shading boxes take their state from the panel, not from doc_.
    setChecked(shadingLive_, panel_.ShadingLiveOn());
    setChecked(shading_, panel_.ShadingOn());
    // Example: a stored level of 130 shows 100, and -5 shows 0.
    setValue(shadingLevel_, std::clamp(doc_.m_ShadingLevel, 0, kShadingLevelLimit));
    // Run after the boxes are set, so the fields follow the loaded states.
    enableEdits();
    showCameraOffers();
    const bool cooling = doc_.m_Cooling != 0;
    // Cooling is pushed to the panel only when the stored state differs from the box, then the box
    // is set silently.
    if (cooling_->isChecked() != cooling) {
        setChecked(cooling_, cooling);
        panel_.ApplyCooling(cooling ? 1 : 0);
    }
}

}  // namespace lumo
