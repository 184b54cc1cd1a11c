#include "app/ui/fraction_number_edit.h"

#include <QKeyEvent>
#include <QMetaObject>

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
    QString filtered = QString::fromStdString(FilterFractionText(text.toStdString()));
    // A leading minus stays visible, so that a negative time is refused rather than read as
    // its positive value.
    if (text.trimmed().startsWith(QLatin1Char('-'))) {
        filtered.prepend(QLatin1Char('-'));
    }
    if (filtered == text) {
        return;
    }
    // The caret and selection keep their places among the characters that stay.
    const bool sign = filtered.startsWith(QLatin1Char('-'));
    const auto keptBefore = [&text, sign](int position) {
        const int kept =
            static_cast<int>(FilterFractionText(text.left(position).toStdString()).size());
        return sign && text.left(position).contains(QLatin1Char('-')) ? kept + 1 : kept;
    };
    const int start = keptBefore(hasSelectedText() ? selectionStart() : cursorPosition());
    const int end = keptBefore(hasSelectedText() ? selectionEnd() : cursorPosition());
    updating_ = true;
    setText(filtered);
    updating_ = false;
    if (end > start) {
        setSelection(start, end - start);
    } else {
        setCursorPosition(start);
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
