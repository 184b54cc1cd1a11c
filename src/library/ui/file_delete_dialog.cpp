/*
 * Builds a modal question for deleting one picture: the question text, the path, a note on whether
 * it goes to the trash, and four answer buttons. Ask resets the answer to Cancel and runs exec.
 * YES, YES to ALL and SKIP store their answer through Answered and accept. Cancel, Escape and the
 * close box all go through the overridden reject, so each of them leaves Cancel for Ask to return.
 */
#include "library/ui/file_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/message_strings.h"
#include "imaging/ui/qt_text.h"
#include "library/ui/path_label.h"

namespace lumo {

CKroFileDeleteDialog::CKroFileDeleteDialog(const QString& path, bool toTrash, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Delete Files"));
    m_question = new QLabel(toQString(messageString(62464)), this);
    m_path = new CStaticFilespec(this);
    m_path->setPathEllipsis(true);
    m_path->setPath(path);
    m_path->setMinimumWidth(360);
    m_note = new QLabel(toTrash ? tr("The picture and its thumbnail are moved to the trash.")
                                : tr("There is no trash on this drive: the picture and its "
                                     "thumbnail are deleted for good."),
                        this);
    m_note->setWordWrap(true);

    const struct {
        DeleteAnswer answer;
        const char* text;
    } buttons[] = {{DeleteAnswer::Yes, "YES"},
                   {DeleteAnswer::YesToAll, "YES to ALL"},
                   {DeleteAnswer::Skip, "SKIP"},
                   {DeleteAnswer::Cancel, "Cancel"}};
    auto* row = new QHBoxLayout;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        // Without auto-default a focused button does not take Enter; only the default set below
        // does.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer = b.answer] {
            if (answer == DeleteAnswer::Cancel) {
                reject();
            } else {
                Answered(answer);
            }
        });
        row->addWidget(button);
        // Buttons are stored at the integer value of their answer, which is the index Button looks
        // up.
        m_buttons[static_cast<int>(b.answer)] = button;
    }
    // The button stored at index 0 takes Enter and starts with the focus.
    m_buttons[0]->setDefault(true);
    m_buttons[0]->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addWidget(m_path);
    layout->addWidget(m_note);
    layout->addLayout(row);
    // The dialog keeps the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

DeleteAnswer CKroFileDeleteDialog::Ask() {
    m_answer = DeleteAnswer::Cancel;
    exec();
    return m_answer;
}

void CKroFileDeleteDialog::Answered(DeleteAnswer answer) {
    m_answer = answer;
    accept();
}

void CKroFileDeleteDialog::reject() {
    m_answer = DeleteAnswer::Cancel;
    QDialog::reject();
}

QPushButton* CKroFileDeleteDialog::Button(DeleteAnswer answer) const {
    const int index = static_cast<int>(answer);
    // Indexes outside the four stored buttons give null.
    return index >= 0 && index < 4 ? m_buttons[index] : nullptr;
}

QString CKroFileDeleteDialog::QuestionText() const {
    return m_question->text();
}

QString CKroFileDeleteDialog::NoteText() const {
    return m_note->text();
}

}  // namespace lumo
