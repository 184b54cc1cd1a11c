/*
 * Stores the panel and document references for every page; Muted is true while the panel is still
 * initialising.
 */
#include "app/ui/settings/settings_page.h"

#include "app/ui/control_panel.h"

namespace lumo {

CSettingsPage::CSettingsPage(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : QWidget(parent), panel_(panel), doc_(doc) {}

bool CSettingsPage::Muted() const {
    return panel_.IsInitialising();
}

}  // namespace lumo
