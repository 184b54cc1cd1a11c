#pragma once

// "Drive Information": the user's file systems in a drop-down list, and the used space, free
// space and capacity of the one chosen.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "library/drive_info.h"

class QComboBox;
class QLabel;

namespace lumo {

class CKroDriveInfoDlg : public QDialog {
    Q_OBJECT

public:
    using SpaceReader = std::function<std::optional<DriveSpace>(const std::string& mountPoint)>;
    using ErrorReport = std::function<void(int code, int subCode)>;

    // Error 801:2 when the space of a file system cannot be read.
    static constexpr int kErrorCode = 801;
    static constexpr int kSpaceUnreadable = 2;

    // Shows `drives` with `initial` chosen (none when out of range); the space is read through
    // `reader` (statvfs when empty) and a failure to read it is reported through `report`.
    CKroDriveInfoDlg(std::vector<Drive> drives, int initial, ErrorReport report = {},
                     SpaceReader reader = {}, QWidget* parent = nullptr);

    QComboBox* DriveList() const { return m_list; }
    QString UsedText() const;
    QString FreeText() const;
    QString CapacityText() const;

private:
    void ShowDrive(int index);

    std::vector<Drive> m_drives;
    ErrorReport m_report;
    SpaceReader m_reader;
    QComboBox* m_list = nullptr;
    QLabel* m_used = nullptr;
    QLabel* m_free = nullptr;
    QLabel* m_capacity = nullptr;
};

// Opens the drive information on the running system's file systems, with the one holding
// `folder` chosen first.
void ShowDriveInformation(const std::string& folder, CKroDriveInfoDlg::ErrorReport report,
                          QWidget* parent);

}  // namespace lumo
