#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/ui/file_commands.h"
#include "merge/merge_save_service.h"

class QWidget;

namespace lumo {

class CKroBufferControl;
class CKroDoc;

// The merge dialog's saving over the program: the composite becomes the current picture, as if
// opened from the file it is saved to, and the frame's save operation writes it with its
// thumbnail. Save As is the program's Save As (type, JPEG quality, asking before replacing); a
// save onto an existing file under a name chosen earlier asks again.
class FrameMergeSave : public MergeSaveService {
public:
    // Runs the frame's save of the still; `replaceAllowed` lets it replace an existing file.
    using StartSave = std::function<void(bool replaceAllowed, std::function<void(bool)> done)>;

    FrameMergeSave(CKroDoc& doc, CKroBufferControl& buffers, std::function<short()> stillSlot,
                   StartSave startSave, QWidget* dialogParent);

    std::string NextSaveName() override;
    std::string ChooseSaveName(const std::string& current) override;
    void SaveComposite(const Image& composite, const std::string& path, const PictureRecord& record,
                       SaveDone done) override;

    // The questions (the frame hands over its own Save As ones; tests answer them).
    std::function<std::optional<FileCommands::SaveAsChoice>(int fileFormat, int jpegChoice,
                                                            const QString& folder)>
        chooseSaveAs;
    std::function<FileCommands::Overwrite(const QString& path)> askOverwrite;
    std::function<void(const QString& text, const QString& caption)> showMessage;
    // The user asked in the retouch dialog to save the picture before File Merge opens.
    bool saveFirst = false;

private:
    CKroDoc& doc_;
    CKroBufferControl& buffers_;
    std::function<short()> stillSlot_;
    StartSave startSave_;
    QWidget* dialogParent_;
    // The last name chosen in Save As, its JPEG quality choice, and whether the user has
    // already agreed to replace it (the dialog asks) for the save that follows.
    std::string chosenPath_;
    int chosenJpegChoice_ = 0;
    bool replaceAgreed_ = false;
};

}  // namespace lumo
