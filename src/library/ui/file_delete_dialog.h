#pragma once

// "Delete Files": asks before one picture is deleted, and says whether it goes to the trash.

#include <QDialog>

#include "library/picture_deletion.h"

class QLabel;
class QPushButton;

namespace lumo {

class CStaticFilespec;

class CKroFileDeleteDialog : public QDialog {
    Q_OBJECT

public:
    CKroFileDeleteDialog(const QString& path, bool toTrash, QWidget* parent = nullptr);

    // Runs the dialog: YES, YES to ALL, SKIP, or Cancel (also for Escape and the close box).
    DeleteAnswer Ask();
    DeleteAnswer Answer() const { return m_answer; }

    QPushButton* Button(DeleteAnswer answer) const;
    CStaticFilespec* PathLabel() const { return m_path; }
    QString QuestionText() const;
    QString NoteText() const;

public slots:
    void reject() override;

private:
    void Answered(DeleteAnswer answer);

    DeleteAnswer m_answer = DeleteAnswer::Cancel;
    QLabel* m_question = nullptr;
    QLabel* m_note = nullptr;
    CStaticFilespec* m_path = nullptr;
    QPushButton* m_buttons[4] = {};
};

}  // namespace lumo
