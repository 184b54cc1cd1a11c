#pragma once

#include <QObject>

class QAbstractScrollArea;
class QWidget;

namespace lumo {

// Scrolling the settings sheet with the mouse wheel must not change a value the pointer happens
// to pass over: a combo box, spin box or slider takes the wheel only once it has the keyboard
// focus (a click or Tab); before that the wheel scrolls the page.
class WheelGuard : public QObject {
    Q_OBJECT

public:
    // Guards every such control inside `page`, which `area` scrolls.
    static void Install(QWidget* page, QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WheelGuard(QAbstractScrollArea* area, QObject* parent);
    QAbstractScrollArea* area_;
};

}  // namespace lumo
