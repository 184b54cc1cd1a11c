/*
 * Swallows a key press whose text is a single character from dropped_, unless Ctrl is held so that
 * shortcuts still work; every other key goes to QLineEdit.
 */
#include "app/ui/settings/typed_filter_edit.h"

#include <QKeyEvent>

namespace lumo {

CTypedFilterEdit::CTypedFilterEdit(QString dropped, QWidget* parent)
    : QLineEdit(parent), dropped_(std::move(dropped)) {}

void CTypedFilterEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1 && dropped_.contains(text.front()) &&
        !(event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace lumo
