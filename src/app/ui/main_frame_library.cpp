// The main frame's commands on saved pictures: Delete, the thumbnails' "Property" and the save
// page's DriveInfo.

#include <QAction>

#include "app/ui/control_panel.h"
#include "app/ui/main_frame.h"
#include "app/ui/settings/save_page.h"
#include "app/ui/settings/settings_sheet.h"
#include "document/hint_bits.h"
#include "document/kro_doc.h"
#include "library/ui/drive_info_dialog.h"
#include "library/ui/file_info_dialog.h"
#include "library/ui/picture_delete_command.h"
#include "library/ui/thumbnail_view.h"

namespace lumo {

// Binds the Delete action to the checked-picture delete, and hands the path of each thumbnail
// "Property" request to the file information dialog.
void CMainFrame::WireLibraryCommands() {
    m_actions->Bind(action::kDelete, [this] { DeleteCheckedPictures(); });
    connect(m_thumbnails, &CKroThumbnailView::propertyRequested, this,
            [this](const QString& path) { ShowFileInformation(path, this); });
}

void CMainFrame::WireDriveInfo() {
    // With no control panel or no settings sheet there is no save page, so DriveInfo is left
    // without a handler.
    CKroPropertySheet* sheet = m_panel != nullptr ? m_panel->settingsSheet() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    sheet->savePage()->setDriveInfoHandler([this] {
        ShowDriveInformation(
            m_doc.Picture().Folders().imageFolder,
            [this](int code, int subCode) { ReportError(code, subCode); }, this);
    });
}

int CMainFrame::DeleteCheckedPictures() {
    // Returns 0 and does nothing while an operation runs or the interface is disabled.
    if (IsBusy() || !m_interfaceEnabled) {
        return 0;
    }
    PictureDeleteServices services;
    services.report = [this](int code, int subCode) { ReportError(code, subCode); };
    services.message = [this](const std::string& text, const std::string& caption) {
        m_presenter->showMessageBox(text, caption);
    };
    services.enableInterface = [this](bool enable) { EnableUserInterface(enable); };
    // Once pictures are gone, the frame refreshes with the files-removed hint.
    services.picturesDeleted = [this] { Refresh(hint::kFilesRemoved, false); };
    return RunDeleteCommand(m_library.GetPathList(), services, this);
}

}  // namespace lumo
