#pragma once

#include <functional>

#include "merge/merge_save_service.h"

class QWidget;

namespace lumo {

class CKroBufferControl;
class CKroDoc;

// The merge dialog's saving over the program: the composite becomes the current picture, as if
// opened from the file it is saved to, and the frame's save operation writes it with its
// thumbnail.
class FrameMergeSave : public MergeSaveService {
public:
    using StartSave = std::function<void(std::function<void(bool)> done)>;

    FrameMergeSave(CKroDoc& doc, CKroBufferControl& buffers, std::function<short()> stillSlot,
                   StartSave startSave, QWidget* dialogParent);

    std::string NextSaveName() override;
    std::string ChooseSaveName(const std::string& current) override;
    void SaveComposite(const Image& composite, const std::string& path, const PictureRecord& record,
                       SaveDone done) override;

    // Replaces the file dialog (tests).
    std::function<std::string(const std::string&)> chooser;

private:
    CKroDoc& doc_;
    CKroBufferControl& buffers_;
    std::function<short()> stillSlot_;
    StartSave startSave_;
    QWidget* dialogParent_;
};

}  // namespace lumo
