/*
 * Runs the Delete command on the checked entries of the path list. With none checked it only shows
 * the message. Otherwise it builds a DeletionHost from the given services and lets CKroFileDelete
 * delete. The question defaults to a modal CKroFileDeleteDialog and the remover to a trash
 * remover.
 */
#include "library/ui/picture_delete_command.h"

#include "document/message_strings.h"
#include "library/pathlist_control.h"
#include "library/ui/file_delete_dialog.h"
#include "library/ui/trash_remover.h"

namespace lumo {

int RunDeleteCommand(CKroPathlistControl& list, const PictureDeleteServices& services,
                     QWidget* parent) {
    if (list.CheckedCount() == 0) {
        if (services.message) {
            services.message(std::string(messageString(kMsgNoImageSelected)),
                             std::string(kCaptionCautionMixed));
        }
        return 0;
    }
    TrashFileRemover trash;
    FileRemover& remover = services.remover != nullptr ? *services.remover : trash;
    DeletionHost host;
    host.report = services.report;
    host.message = services.message;
    host.ask = services.ask ? services.ask : [parent](const std::string& path, bool toTrash) {
        CKroFileDeleteDialog dialog(QString::fromStdString(path), toTrash, parent);
        return dialog.Ask();
    };
    // The interface is disabled for the whole run. It is re-enabled after picturesDeleted, which
    // is called even when nothing was deleted.
    if (services.enableInterface) {
        services.enableInterface(false);
    }
    CKroFileDelete deletion(list, remover, std::move(host));
    const int deleted = deletion.RunDeletion();
    if (services.picturesDeleted) {
        services.picturesDeleted();
    }
    if (services.enableInterface) {
        services.enableInterface(true);
    }
    return deleted;
}

}  // namespace lumo
