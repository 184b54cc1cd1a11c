/*
 * Builds the Timer page, which edits the time-lapse switch, the interval and the shot count and
 * shows what they add up to. Each edit goes to the panel and is followed by RecomputeTotals.
 * Refresh loads the document and the panel's shot count with signals blocked. A document observer,
 * removed in the destructor, refreshes the page on time-lapse changes made elsewhere. The panel's
 * timerTotalsChanged signal and each showing of the page recompute the totals.
 */
#include "app/ui/settings/timer_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/control_panel_logic.h"
#include "app/ui/control_panel.h"
#include "app/ui/settings/limited_spin_box.h"
#include "document/kro_doc.h"
#include "document/resolution_table.h"
#include "output/document_file_names.h"

namespace lumo {
namespace {

// An interval field from 0 to maximum, right-aligned in a bold 12-point font.
QSpinBox* intervalField(int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setAlignment(Qt::AlignRight);
    QFont bold = box->font();
    bold.setBold(true);
    bold.setPointSize(12);
    box->setFont(bold);
    return box;
}

// Sets the value with signals blocked, so Refresh never runs the value-changed handlers and never
// writes back to the panel.
void setValueQuietly(QSpinBox* box, int value) {
    const QSignalBlocker block(box);
    box->setValue(value);
}

}  // namespace

CKroPropertyPage4::CKroPropertyPage4(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : CSettingsPage(panel, doc, parent) {
    // A time-lapse change made elsewhere (a run, the trigger, a setting file) shows here; one
    // made on this page is already shown, and refreshing would disturb the user's typing.
    observerToken_ = doc.Observers().Add([this](SettingGroup group) {
        // QApplication::focusWidget can be null; isAncestorOf is then false and the page
        // refreshes.
        if (group == SettingGroup::TimeLapse && !isAncestorOf(QApplication::focusWidget())) {
            Refresh();
        }
    });
    auto* layout = new QVBoxLayout(this);
    enable_ = new QCheckBox(QStringLiteral("Enable Timer"), this);
    layout->addWidget(enable_);

    layout->addWidget(new QLabel(QStringLiteral("Interval Time:      Hour : Min : Sec"), this));
    auto* interval = new QHBoxLayout;
    hours_ = intervalField(99, this);
    minutes_ = intervalField(59, this);
    seconds_ = intervalField(59, this);
    interval->addWidget(hours_);
    interval->addWidget(new QLabel(QStringLiteral(":"), this));
    interval->addWidget(minutes_);
    interval->addWidget(new QLabel(QStringLiteral(":"), this));
    interval->addWidget(seconds_);
    layout->addLayout(interval);

    auto* form = new QFormLayout;
    shots_ = new CLimitedSpinBox(0, 9999, this);
    totalTime_ = new QLabel(this);
    totalSize_ = new QLabel(this);
    totalTime_->setFrameShape(QFrame::StyledPanel);
    totalSize_->setFrameShape(QFrame::StyledPanel);
    form->addRow(QStringLiteral("Total Shots:"), shots_);
    form->addRow(QStringLiteral("Total Time:"), totalTime_);
    form->addRow(QStringLiteral("Total File Size(Bitmap):"), totalSize_);
    // What START will check and where the shots will go, before the run starts.
    shortest_ = new QLabel(this);
    fileName_ = new QLabel(this);
    fileName_->setWordWrap(true);
    fileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Shortest Interval:"), shortest_);
    form->addRow(QStringLiteral("File Names:"), fileName_);
    layout->addLayout(form);
    layout->addStretch(1);

    connect(enable_, &QCheckBox::clicked, this,
            [this](bool checked) { panel_.SetTimerMode(checked); });
    for (QSpinBox* box : {hours_, minutes_, seconds_}) {
        connect(box, &QSpinBox::valueChanged, this, &CKroPropertyPage4::intervalChanged);
        connect(box, &QSpinBox::editingFinished, this, &CKroPropertyPage4::intervalChanged);
    }
    // The count is handed to the panel before the totals are recomputed, because RecomputeTotals
    // reads the count back from the panel.
    connect(shots_, &QSpinBox::valueChanged, this, [this](int count) {
        if (Muted()) {
            return;
        }
        panel_.ApplyTotalShots(static_cast<std::uint32_t>(count));
        RecomputeTotals();
    });
    connect(&panel_, &CKroMainControlView::timerTotalsChanged, this,
            &CKroPropertyPage4::RecomputeTotals);
}

void CKroPropertyPage4::intervalChanged() {
    if (Muted()) {
        return;
    }
    panel_.ApplyInterval(static_cast<std::uint32_t>(hours_->value()),
                         static_cast<std::uint32_t>(minutes_->value()),
                         static_cast<std::uint32_t>(seconds_->value()));
    // Recomputed after applying, because RecomputeTotals reads the interval from the document's
    // m_Interval fields rather than from the spin boxes.
    RecomputeTotals();
}

void CKroPropertyPage4::RecomputeTotals() {
    const std::int64_t interval =
        IntervalSeconds(doc_.m_IntervalHour, doc_.m_IntervalMin, doc_.m_IntervalSec);
    const std::uint32_t shots = panel_.PanelTotalShots();
    totalTime_->setText(
        QString::fromStdString(TimerTotalTimeText(interval, shots, panel_.ExposureWholeSeconds())));
    // The resolution index follows the current mode: Fine uses m_FinePhotoMode and Quick uses
    // m_QuickPhotoMode, both as indexes into the resolution table. When resolutionAt returns null,
    // the size is computed from 0 pixels.
    const int index = doc_.m_FineMode != 0 ? static_cast<int>(doc_.m_FinePhotoMode)
                                           : static_cast<int>(doc_.m_QuickPhotoMode);
    const Resolution* resolution = resolutionAt(index);
    totalSize_->setText(QString::fromStdString(
        TimerTotalSizeText(resolution != nullptr ? resolution->pixels : 0, shots)));
    // The shortest interval is the exposure plus 5 seconds; an exposure of 3 s shows "8 s
    // (exposure 3 s + 5 s)".
    const std::int64_t exposure = panel_.ExposureWholeSeconds();
    shortest_->setText(
        QStringLiteral("%1 s (exposure %2 s + 5 s)").arg(exposure + 5).arg(exposure));
    // The stamp part is the time of each shot; the rest is what the run will use.
    fileName_->setText(QString::fromStdString(PeekTimeStampedFileName(doc_)));
}

// Totals are recomputed on every showing, because the exposure, mode and resolution they depend on
// can change while the page is hidden.
void CKroPropertyPage4::showEvent(QShowEvent* event) {
    RecomputeTotals();
    CSettingsPage::showEvent(event);
}

// Removes the observer so the document never calls back into a destroyed page.
CKroPropertyPage4::~CKroPropertyPage4() {
    doc_.Observers().Remove(observerToken_);
}

void CKroPropertyPage4::Refresh() {
    {
        const QSignalBlocker block(enable_);
        enable_->setChecked(doc_.m_EnableTimeLapse != 0);
    }
    // The fields keep to their ranges; a larger stored value shows as the largest.
    setValueQuietly(hours_, static_cast<int>(std::min<std::uint32_t>(doc_.m_IntervalHour, 99)));
    setValueQuietly(minutes_, static_cast<int>(std::min<std::uint32_t>(doc_.m_IntervalMin, 59)));
    setValueQuietly(seconds_, static_cast<int>(std::min<std::uint32_t>(doc_.m_IntervalSec, 59)));
    // The shot count comes from the panel, not the document, and is clamped like the interval
    // fields, so a count of 12000 shows as 9999.
    setValueQuietly(shots_,
                    static_cast<int>(std::min<std::uint32_t>(panel_.PanelTotalShots(), 9999)));
    RecomputeTotals();
}

}  // namespace lumo
