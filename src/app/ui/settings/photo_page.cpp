/*
 * Builds the Photo page and keeps its controls and the document in step in both directions. User
 * choices reach the panel's apply operations through the connected handlers. Refresh reads the
 * document back into the controls with their signals blocked, so showing a value never sends it to
 * the panel again. Each list position is the index the panel and document use, except in the Quick
 * list, which is offset by kFirstQuickResolution.
 */
#include "app/ui/settings/photo_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/control_panel.h"
#include "document/kro_doc.h"
#include "document/resolution_table.h"

namespace lumo {
namespace {

// List position = resolution index; the number before the colon counts the other way.
const char* const kFineItems[] = {"9: [ 4116x3072 ]", "8: [ 3600x2880 ]", "7: [ 3200x2560 ]",
                                  "6: [ 2560x2048 ]", "5: [ 2250x1800 ]", "4: [ 1600x1200 ]",
                                  "3: [ 1280x1024 ]", "2: [  1024x768 ]", "1: [   800x600 ]",
                                  "0: [   640x480 ]"};
const char* const kQuickItems[] = {"3: [ 1372x1024 ]", "2: [  1024x768 ]", "1: [   800x600 ]",
                                   "0: [   640x480 ]"};
const char* const kFormats[] = {"Jpeg(Fine)", "Jpeg(Normal)", "Jpeg(Basic)", "Bitmap",
                                "Tiff",       "JPEG2000",     "OME-TIFF"};
const char* const kSensitivities[] = {"Normal", "High", "Max"};

// Adds the items in array order, so each list position equals the array position; the item count
// comes from the array type.
template <std::size_t N>
void fill(QComboBox* list, const char* const (&items)[N]) {
    for (const char* item : items) {
        list->addItem(QString::fromLatin1(item));
    }
}

// Selects without emitting signals. An index outside the list, such as -1 or one past the last
// item, leaves nothing selected rather than a wrong entry.
void select(QComboBox* list, int index) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

}  // namespace

CKroPropertyPage1::CKroPropertyPage1(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : CSettingsPage(panel, doc, parent) {
    auto* layout = new QVBoxLayout(this);

    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modeGrid = new QGridLayout(mode);
    fine_ = new QRadioButton(QStringLiteral("Fine"), mode);
    quick_ = new QRadioButton(QStringLiteral("Quick"), mode);
    fineList_ = new QComboBox(mode);
    quickList_ = new QComboBox(mode);
    fill(fineList_, kFineItems);
    fill(quickList_, kQuickItems);
    modeGrid->addWidget(fine_, 0, 0);
    modeGrid->addWidget(fineList_, 0, 1);
    modeGrid->addWidget(quick_, 1, 0);
    modeGrid->addWidget(quickList_, 1, 1);
    layout->addWidget(mode);

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(QStringLiteral("Format:"), this));
    format_ = new QComboBox(this);
    fill(format_, kFormats);
    formatRow->addWidget(format_, 1);
    layout->addLayout(formatRow);

    auto* file = new QGroupBox(QStringLiteral("File"), this);
    auto* fileLayout = new QVBoxLayout(file);
    autoSave_ = new QCheckBox(QStringLiteral("Auto Save"), file);
    fileLayout->addWidget(autoSave_);
    layout->addWidget(file);

    auto* gain = new QGroupBox(QStringLiteral("Sensitivity"), this);
    auto* gainLayout = new QVBoxLayout(gain);
    sensitivity_ = new QComboBox(gain);
    fill(sensitivity_, kSensitivities);
    gainLayout->addWidget(sensitivity_);
    layout->addWidget(gain);
    layout->addStretch(1);

    // clicked comes only from a user's click, not from setChecked, so Refresh never triggers
    // chooseMode.
    connect(fine_, &QRadioButton::clicked, this, [this] { chooseMode(true); });
    connect(quick_, &QRadioButton::clicked, this, [this] { chooseMode(false); });
    // activated, unlike currentIndexChanged, is emitted only for user choices, so the selections
    // made in select and Refresh do not reach the panel.
    connect(fineList_, &QComboBox::activated, this,
            [this](int index) { panel_.ApplyFineResolution(index); });
    connect(quickList_, &QComboBox::activated, this,
            [this](int index) { panel_.ApplyQuickResolution(index); });
    connect(format_, &QComboBox::activated, this, [this](int index) {
        panel_.ApplyFileFormat(index);
        panel_.FocusExposureButton();
    });
    // The panel takes 1 or 0 rather than a bool.
    connect(autoSave_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.ApplyAutoSave(checked ? 1 : 0); });
    connect(sensitivity_, &QComboBox::activated, this,
            [this](int index) { panel_.ApplySensitivity(index); });
    // A sensitivity chosen through the panel is mirrored here without emitting activated, so it is
    // not applied a second time.
    connect(&panel_, &CKroMainControlView::sensitivitySelected, this,
            [this](int index) { select(sensitivity_, index); });
}

// Only one of the two resolution lists is usable at a time, matching the checked mode button.
void CKroPropertyPage1::enableLists(bool fine) {
    fineList_->setEnabled(fine);
    quickList_->setEnabled(!fine);
}

// Called only from the radio buttons' click handlers; Refresh uses enableLists alone so that it
// does not write the mode back.
void CKroPropertyPage1::chooseMode(bool fine) {
    enableLists(fine);
    panel_.ApplyFineMode(fine ? 1 : 0);
}

void CKroPropertyPage1::Refresh() {
    select(fineList_, static_cast<int>(doc_.m_FinePhotoMode));
    // The Quick list starts at the kFirstQuickResolution entry of the resolution table. A stored
    // value equal to it selects position 0 and one above it selects position 1; a stored value
    // below it gives a negative index and an empty selection.
    select(quickList_, static_cast<int>(doc_.m_QuickPhotoMode) - kFirstQuickResolution);
    select(format_, static_cast<int>(doc_.m_FileFormat));
    select(sensitivity_, static_cast<int>(doc_.m_Sensitivity));
    const bool fine = doc_.m_FineMode != 0;
    {
        const QSignalBlocker blockFine(fine_);
        const QSignalBlocker blockQuick(quick_);
        fine_->setChecked(fine);
        quick_->setChecked(!fine);
    }
    enableLists(fine);
    const QSignalBlocker block(autoSave_);
    autoSave_->setChecked(doc_.m_AutoSave != 0);
}

}  // namespace lumo
