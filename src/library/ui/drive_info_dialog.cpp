/*
 * A dialog with a combo box of drives and three fixed-font value labels. Choosing a drive calls
 * ShowDrive, which reads its space through m_reader, fills the labels and reports 801:2 when the
 * read fails. ShowDriveInformation picks the drive that holds a folder and runs the dialog
 * modally.
 */
#include "library/ui/drive_info_dialog.h"

#include "imaging/ui/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumo {

CKroDriveInfoDlg::CKroDriveInfoDlg(std::vector<Drive> drives, int initial, ErrorReport report,
                                   SpaceReader reader, QWidget* parent)
    : QDialog(parent),
      m_drives(std::move(drives)),
      m_report(std::move(report)),
      m_reader(reader ? std::move(reader) : SpaceReader(&readDriveSpace)) {
    setWindowTitle(QStringLiteral("Drive Information"));
    m_list = new QComboBox(this);
    for (const Drive& drive : m_drives) {
        m_list->addItem(toQString(drive.label));
    }
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* grid = new QGridLayout;
    grid->addWidget(m_list, 0, 0, 1, 2);
    // The captions are padded to one length, so in the fixed font their colons line up.
    const char* captions[3] = {"Update Space  :", "Free Space    :", "Capacity      :"};
    QLabel** values[3] = {&m_used, &m_free, &m_capacity};
    for (int row = 0; row < 3; ++row) {
        auto* caption = new QLabel(QString::fromLatin1(captions[row]), this);
        caption->setFont(fixed);
        *values[row] = new QLabel(this);
        (*values[row])->setFont(fixed);
        (*values[row])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, row + 1, 0);
        grid->addWidget(*values[row], row + 1, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first drive is shown directly, before the signal is connected, so setting the index does
    // not call ShowDrive a second time.
    if (initial >= 0 && initial < static_cast<int>(m_drives.size())) {
        m_list->setCurrentIndex(initial);
        ShowDrive(initial);
    } else {
        // Nothing is chosen and the labels stay empty.
        m_list->setCurrentIndex(-1);
    }
    connect(m_list, &QComboBox::currentIndexChanged, this, &CKroDriveInfoDlg::ShowDrive);
}

void CKroDriveInfoDlg::ShowDrive(int index) {
    if (index < 0 || index >= static_cast<int>(m_drives.size())) {
        return;
    }
    const std::optional<DriveSpace> read =
        m_reader(m_drives[static_cast<std::size_t>(index)].mountPoint);
    // A failed read is reported each time that drive is chosen, and the labels still show the
    // texts of a default DriveSpace.
    if (!read && m_report) {
        m_report(kErrorCode, kSpaceUnreadable);
    }
    const DriveSpace space = read.value_or(DriveSpace{});
    m_used->setText(toQString(driveSizeText(space.used)));
    m_free->setText(toQString(driveSizeText(space.free)));
    m_capacity->setText(toQString(driveSizeText(space.capacity)));
}

QString CKroDriveInfoDlg::UsedText() const {
    return m_used->text();
}

QString CKroDriveInfoDlg::FreeText() const {
    return m_free->text();
}

QString CKroDriveInfoDlg::CapacityText() const {
    return m_capacity->text();
}

void ShowDriveInformation(const std::string& folder, CKroDriveInfoDlg::ErrorReport report,
                          QWidget* parent) {
    std::vector<Drive> drives = localDrives();
    int initial = driveIndexFor(drives, folder);
    if (initial < 0) {
        // When no drive holds the folder, the second drive is chosen if there is more than one,
        // otherwise the first. With no drives at all, 0 is out of range and the dialog shows
        // nothing chosen.
        initial = drives.size() > 1 ? 1 : 0;
    }
    // The empty reader makes the dialog read the space with readDriveSpace.
    CKroDriveInfoDlg dialog(std::move(drives), initial, std::move(report), {}, parent);
    dialog.exec();
}

}  // namespace lumo
