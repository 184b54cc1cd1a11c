/*
 * Creates the five settings pages, wraps each one in its own scroll area as a tab, and refreshes
 * them together in tab order.
 */
#include "app/ui/settings/settings_sheet.h"

#include <QScrollArea>

#include "app/ui/settings/live_page.h"
#include "app/ui/settings/option_page.h"
#include "app/ui/settings/photo_page.h"
#include "app/ui/settings/save_page.h"
#include "app/ui/settings/timer_page.h"
#include "app/ui/settings/wheel_guard.h"

namespace lumo {

CKroPropertySheet::CKroPropertySheet(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(QStringLiteral("PropertySheet"));
    // The pages are created without a parent; QScrollArea::setWidget in addPage takes ownership of
    // each.
    photo_ = new CKroPropertyPage1(panel, doc);
    save_ = new CKroPropertyPage2(panel, doc);
    live_ = new CKroPropertyPage3(panel, doc);
    timer_ = new CKroPropertyPage4(panel, doc);
    option_ = new CKroPropertyPage5(panel, doc);
    addPage(photo_, QStringLiteral("Photo"));
    addPage(save_, QStringLiteral("Save"));
    addPage(live_, QStringLiteral("Live"));
    addPage(timer_, QStringLiteral("Timer"));
    addPage(option_, QStringLiteral("Option"));
}

// The wheel guard is installed after the page has built its controls, because Install guards only
// the controls it finds at that moment. Horizontal scrolling is off and the page is resized to the
// area's width, so only vertical scrolling remains.
void CKroPropertySheet::addPage(QWidget* page, const QString& caption) {
    auto* scroller = new QScrollArea;
    scroller->setWidget(page);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WheelGuard::Install(page, scroller);
    addTab(scroller, caption);
}

void CKroPropertySheet::RefreshAll() {
    photo_->Refresh();
    save_->Refresh();
    live_->Refresh();
    timer_->Refresh();
    option_->Refresh();
}

}  // namespace lumo
