/*
 * Install attaches one WheelGuard, owned by the page, as an event filter to the combo boxes, spin
 * boxes and sliders on the page at that moment. eventFilter lets the wheel through to a focused
 * control and otherwise passes it to the area's vertical scroll bar.
 */
#include "app/ui/settings/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace lumo {

WheelGuard::WheelGuard(QAbstractScrollArea* area, QObject* parent) : QObject(parent), area_(area) {}

void WheelGuard::Install(QWidget* page, QAbstractScrollArea* area) {
    auto* guard = new WheelGuard(area, page);
    const auto guardAll = [guard](const auto& widgets) {
        for (QWidget* w : widgets) {
            w->setFocusPolicy(Qt::StrongFocus);  // the wheel alone gives no focus
            w->installEventFilter(guard);
        }
    };
    guardAll(page->findChildren<QComboBox*>());
    guardAll(page->findChildren<QAbstractSpinBox*>());
    guardAll(page->findChildren<QAbstractSlider*>());
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A focused control handles the wheel itself. Returning true below hides the wheel from an
    // unfocused control even when no area is set.
    if (widget == nullptr || widget->hasFocus()) {
        return false;
    }
    if (area_ != nullptr) {
        QCoreApplication::sendEvent(area_->verticalScrollBar(), event);
    }
    return true;
}

}  // namespace lumo
