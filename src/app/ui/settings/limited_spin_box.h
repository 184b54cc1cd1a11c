#pragma once

#include <QSpinBox>

namespace lumo {

// A number field whose typed value is limited rather than refused: typing "-15" into a field of
// -10 ... 10 gives -10, and the limited value is shown at once. The arrows keep to the range.
// A lone "-" and an empty field are accepted while typing; leaving the field restores the value.
class CLimitedSpinBox : public QSpinBox {
    Q_OBJECT

public:
    CLimitedSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& position) const override;
    int valueFromText(const QString& text) const override;

private:
    void showLimitedValue(int value);
};

}  // namespace lumo
