#pragma once

#include <QDialog>

#include "app/user_tools.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lumo {

// The "Property" dialog of the user-tool launcher: the list of up to nine tools with add,
// delete, move up and down, and the menu text, command, arguments and initial folder of the
// selected tool. Edits are written back when the selection changes and on OK.
class CUserToolsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CUserToolsDlg(const UserToolList& tools, QWidget* parent = nullptr);

    const UserToolList& Tools() const { return m_tools; }

    QListWidget* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }
    QLineEdit* TitleEdit() const { return m_title; }
    QLineEdit* CommandEdit() const { return m_command; }
    QLineEdit* ArgumentsEdit() const { return m_arguments; }
    QLineEdit* DirectoryEdit() const { return m_directory; }

    void accept() override;

private:
    void Fill(int select);
    void StoreEdits();
    void ShowSelected();
    void UpdateButtons();
    int Selected() const;

    UserToolList m_tools;
    int m_shown = -1;  // the tool whose texts the edits hold
    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QLineEdit* m_title;
    QLineEdit* m_command;
    QLineEdit* m_arguments;
    QLineEdit* m_directory;
};

}  // namespace lumo
