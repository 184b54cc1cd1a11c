#pragma once

#include <QLineEdit>
#include <QString>

namespace lumo {

// A line edit that drops some characters as they are typed. Text the program sets or the user
// pastes is taken unchanged.
class CTypedFilterEdit : public QLineEdit {
    Q_OBJECT

public:
    CTypedFilterEdit(QString dropped, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString dropped_;
};

}  // namespace lumo
