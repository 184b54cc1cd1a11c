/*
 * Lets typed numbers outside the range through and limits them instead of refusing them. validate
 * accepts any sign and up to six digits, valueFromText clamps the parsed number to the range, and
 * showLimitedValue writes the clamped value back into the line edit whenever the value changes.
 */
#include "app/ui/settings/limited_spin_box.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace lumo {

CLimitedSpinBox::CLimitedSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    // Text still Intermediate (empty or a lone "-") when editing ends is replaced by the previous
    // value.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    connect(this, &QSpinBox::valueChanged, this, &CLimitedSpinBox::showLimitedValue);
}

QValidator::State CLimitedSpinBox::validate(QString& text, int& /*position*/) const {
    // Six digits at most keep toLongLong from overflowing, so the clamp always gets a real number.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,6}$"));
    if (text.isEmpty() || text == QStringLiteral("-")) {
        return QValidator::Intermediate;
    }
    // A minus sign is refused outright when the range has no negative values.
    if (!number.match(text).hasMatch() || (minimum() >= 0 && text.startsWith(u'-'))) {
        return QValidator::Invalid;
    }
    // Out of range is still acceptable: the spin box limits the value it takes.
    return QValidator::Acceptable;
}

int CLimitedSpinBox::valueFromText(const QString& text) const {
    bool ok = false;
    const long long typed = text.toLongLong(&ok);
    // Example: in -10 ... 10, "-15" gives -10 and "42" gives 10. If the text does not parse, the
    // current value is kept.
    return ok ? static_cast<int>(std::clamp<long long>(typed, minimum(), maximum())) : value();
}

void CLimitedSpinBox::showLimitedValue(int value) {
    const QString shown = textFromValue(value);
    if (lineEdit()->text() != shown) {
        const int caret = lineEdit()->cursorPosition();
        lineEdit()->setText(shown);
        // The caret keeps its place, but never past the end of the shorter text.
        lineEdit()->setCursorPosition(std::min(caret, static_cast<int>(shown.size())));
    }
}

}  // namespace lumo
