/*
 * Edits a private copy of a user-tool list, so Cancel discards every change and the caller reads
 * Tools() after OK. The list widget mirrors the copy. m_shown records which tool the four edit
 * fields hold, and StoreEdits writes the fields back to that tool before a selection change, move
 * or accept. Fill rebuilds the list and selects a row. ShowSelected loads that row into the
 * fields, and UpdateButtons matches the buttons to the selection and the tool count.
 */
#include "app/ui/user_tools_dialog.h"

#include "imaging/ui/qt_text.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

CUserToolsDlg::CUserToolsDlg(const UserToolList& tools, QWidget* parent)
    : QDialog(parent),
      m_tools(tools),
      m_list(new QListWidget(this)),
      m_add(new QPushButton(tr("&Add"), this)),
      m_delete(new QPushButton(tr("Delete"), this)),
      m_up(new QPushButton(tr("Move &Up"), this)),
      m_down(new QPushButton(tr("Move &Down"), this)),
      m_title(new QLineEdit(this)),
      m_command(new QLineEdit(this)),
      m_arguments(new QLineEdit(this)),
      m_directory(new QLineEdit(this)) {
    setWindowTitle(tr("Property"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {m_add, m_delete, m_up, m_down}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(buttons);

    auto* browseCommand = new QPushButton(QStringLiteral("..."), this);
    auto* browseFolder = new QPushButton(QStringLiteral("..."), this);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(m_command, 1);
    commandRow->addWidget(browseCommand);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_directory, 1);
    folderRow->addWidget(browseFolder);
    auto* form = new QFormLayout;
    // A row label made for a layout has no buddy and would show its '&' literally.
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* made = new QLabel(text, this);
        made->setBuddy(buddy);
        return made;
    };
    form->addRow(tr("Menu &Text:"), m_title);
    form->addRow(label(tr("C&ommand:"), m_command), commandRow);
    form->addRow(tr("A&rguments:"), m_arguments);
    form->addRow(label(tr("&Initial Directory:"), m_directory), folderRow);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(box);

    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // When this runs the current row is already the new one, so StoreEdits relies on m_shown,
    // still the old row, to save the edits to the tool they came from.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        StoreEdits();
        ShowSelected();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        // Pending edits are saved first, since Fill clears m_shown and reloads the fields.
        StoreEdits();
        // The new tool gets the placeholder title and is selected as the last row; with nine tools
        // add fails and nothing changes.
        if (m_tools.add(UserTool{"Tool Title", "", "", ""})) {
            Fill(static_cast<int>(m_tools.tools().size()) - 1);
        }
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const int row = Selected();
        if (row < 0) {
            return;
        }
        m_shown = -1;  // the edits belong to the tool that goes
        m_tools.remove(static_cast<std::size_t>(row));
        // The row after the removed one is selected, or else the new last row. Deleting row 2 of
        // three tools leaves two and selects row 1. Deleting the only tool selects -1, which
        // empties and disables the fields.
        Fill(std::min(row, static_cast<int>(m_tools.tools().size()) - 1));
    });
    connect(m_up, &QPushButton::clicked, this, [this] {
        StoreEdits();
        const int row = Selected();
        if (row > 0) {
            m_tools.moveUp(static_cast<std::size_t>(row));
            // The selection follows the moved tool, so the same tool stays shown after the swap.
            Fill(row - 1);
        }
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        StoreEdits();
        const int row = Selected();
        if (row >= 0 && row + 1 < static_cast<int>(m_tools.tools().size())) {
            m_tools.moveDown(static_cast<std::size_t>(row));
            Fill(row + 1);
        }
    });
    connect(browseCommand, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("Select Program"),
                                                          m_command->text(), tr("All files (*)"));
        // An empty result means the file dialog was cancelled; the field keeps its text.
        if (!file.isEmpty()) {
            m_command->setText(file);
        }
    });
    connect(browseFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, tr("Select Initial Directory"), m_directory->text());
        if (!folder.isEmpty()) {
            m_directory->setText(folder);
        }
    });
    Fill(m_tools.empty() ? -1 : 0);
}

int CUserToolsDlg::Selected() const {
    return m_list->currentRow();
}

void CUserToolsDlg::Fill(int select) {
    // m_shown is cleared before the rows change, so no edit is written to a row index that now
    // names another tool.
    m_shown = -1;
    {
        // Without the blocker, clear and setCurrentRow would emit currentRowChanged and run the
        // store-and-show handler in the middle of the rebuild.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const UserTool& tool : m_tools.tools()) {
            m_list->addItem(toQString(tool.title));
        }
        m_list->setCurrentRow(select);
    }
    ShowSelected();
}

void CUserToolsDlg::StoreEdits() {
    // Nothing is written while no tool is shown, or when the shown row no longer exists.
    if (m_shown < 0 || m_shown >= static_cast<int>(m_tools.tools().size())) {
        return;
    }
    UserTool tool{m_title->text().toStdString(), m_command->text().toStdString(),
                  m_arguments->text().toStdString(), m_directory->text().toStdString()};
    m_tools.set(static_cast<std::size_t>(m_shown), tool);
    // The list row takes the new title at once, without a rebuild.
    if (QListWidgetItem* item = m_list->item(m_shown)) {
        item->setText(m_title->text());
    }
}

void CUserToolsDlg::ShowSelected() {
    const int row = Selected();
    const bool valid = row >= 0 && row < static_cast<int>(m_tools.tools().size());
    // With no valid row the fields are emptied and disabled, and m_shown becomes -1.
    const UserTool tool = valid ? m_tools.tools()[static_cast<std::size_t>(row)] : UserTool{};
    m_title->setText(toQString(tool.title));
    m_command->setText(toQString(tool.command));
    m_arguments->setText(toQString(tool.arguments));
    m_directory->setText(toQString(tool.directory));
    for (QLineEdit* edit : {m_title, m_command, m_arguments, m_directory}) {
        edit->setEnabled(valid);
    }
    m_shown = valid ? row : -1;
    UpdateButtons();
}

void CUserToolsDlg::UpdateButtons() {
    const int row = Selected();
    const int count = static_cast<int>(m_tools.tools().size());
    // Add is enabled only below kMaxTools (nine); Down needs a row below the selected one.
    m_add->setEnabled(count < static_cast<int>(UserToolList::kMaxTools));
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < count);
}

void CUserToolsDlg::accept() {
    // The shown tool's edits are saved without a selection change, so OK keeps them.
    StoreEdits();
    QDialog::accept();
}

}  // namespace lumo
