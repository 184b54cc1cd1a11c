#include "app/ui/fraction_number_edit.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <algorithm>

#include "document/exposure_table.h"

namespace lumo {

CFractionNumberEdit::CFractionNumberEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &CFractionNumberEdit::filterText);
}

void CFractionNumberEdit::setOwner(QObject* owner) {
    owner_ = owner;
}

double CFractionNumberEdit::value() const {
    return FractionTextValue(text().toStdString());
}

void CFractionNumberEdit::filterText(const QString& text) {
    if (updating_) {
        return;
    }
    const QString filtered = QString::fromStdString(FilterFractionText(text.toStdString()));
    if (filtered == text) {
        return;
    }
    // The caret and selection stay where they were, as far as the shorter text allows.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    updating_ = true;
    setText(filtered);
    updating_ = false;
    const int length = static_cast<int>(filtered.size());
    const int newStart = std::min(start, length);
    const int newEnd = std::min(end, length);
    if (newEnd > newStart) {
        setSelection(newStart, newEnd - newStart);
    } else {
        setCursorPosition(newStart);
    }
}

void CFractionNumberEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && owner_ != nullptr &&
        !event->isAutoRepeat()) {
        // Posted, like a window message: the owner acts after the key event has been handled.
        QMetaObject::invokeMethod(this, &CFractionNumberEdit::enterReleased, Qt::QueuedConnection);
    }
}

}  // namespace lumo
