#pragma once

// Answers the next "Delete Files" question by clicking its button, as a user would, once the
// modal dialog is up.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "library/ui/file_delete_dialog.h"
#include "library/ui/path_label.h"

namespace lumo::test {

// Clicks `answer` on each question that comes up, in turn; every question shown is recorded.
class QuestionAnswerer : public QObject {
public:
    explicit QuestionAnswerer(std::vector<DeleteAnswer> answers) : m_answers(std::move(answers)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(5);
    }
    const QStringList& Paths() const { return m_paths; }
    const QStringList& Notes() const { return m_notes; }

private:
    void Poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CKroFileDeleteDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;  // a dialog answered already is hidden at once
            }
            m_paths << dialog->PathLabel()->path();
            m_notes << dialog->NoteText();
            const std::size_t i = static_cast<std::size_t>(m_paths.size() - 1);
            dialog->Button(i < m_answers.size() ? m_answers[i] : DeleteAnswer::Cancel)->click();
            return;
        }
    }

    std::vector<DeleteAnswer> m_answers;
    QTimer m_timer;
    QStringList m_paths;
    QStringList m_notes;
};

}  // namespace lumo::test
