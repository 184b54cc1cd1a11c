#pragma once

// The Delete command: the pictures checked in the thumbnail strip are deleted one by one after
// the "Delete Files" question, with the main window disabled meanwhile.

#include <functional>
#include <string>

#include "library/picture_deletion.h"

class QWidget;

namespace lumo {

class CKroPathlistControl;

struct PictureDeleteServices {
    std::function<void(int code, int subCode)> report;
    std::function<void(const std::string& text, const std::string& caption)> message;
    std::function<void(bool enable)> enableInterface;
    // Tells the views that pictures were deleted (the strip drops the marked entries).
    std::function<void()> picturesDeleted;
    // Replaces the "Delete Files" dialog (tests).
    std::function<DeleteAnswer(const std::string& path, bool toTrash)> ask;
    // Replaces the trash-or-delete remover (tests).
    FileRemover* remover = nullptr;
};

// The number of pictures deleted; 0 with the "No image selected" message when none is checked.
int RunDeleteCommand(CKroPathlistControl& list, const PictureDeleteServices& services,
                     QWidget* parent);

}  // namespace lumo
