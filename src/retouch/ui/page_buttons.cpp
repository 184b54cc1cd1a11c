/*
 * Adds the right-aligned Reset and Apply buttons to a page, then the stretch that keeps the page's
 * controls at the top.
 */
#include "retouch/ui/page_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

ResetApplyButtons addResetApplyRow(QWidget* page, QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    // Both buttons are parented to the page, so the page owns them.
    ResetApplyButtons buttons{new QPushButton(QObject::tr("Reset"), page),
                              new QPushButton(QObject::tr("Apply"), page)};
    // A stretch before the buttons pushes them to the right edge.
    row->addStretch(1);
    row->addWidget(buttons.reset);
    row->addWidget(buttons.apply);
    layout->addLayout(row);
    layout->addStretch(1);
    return buttons;
}

}  // namespace lumo
