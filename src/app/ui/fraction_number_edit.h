#pragma once

#include <QLineEdit>

namespace lumo {

// The exposure time box: keeps only digits, points and the first slash of whatever text it
// gets (typed or set), reads "a", "a/" and "a/b" as a value, and tells its owner when Enter
// has been released.
class CFractionNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CFractionNumberEdit(QWidget* parent = nullptr);

    // Only an owner hears about Enter; the notice arrives queued, after the key event.
    void setOwner(QObject* owner);
    QObject* owner() const { return owner_; }
    // "1/2000" gives 0.0005; a quotient that is not finite gives 0.
    double value() const;

signals:
    void enterReleased();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void filterText(const QString& text);

    bool updating_ = false;
    QObject* owner_ = nullptr;
};

}  // namespace lumo
