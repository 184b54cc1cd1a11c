#include "app/ui/frame_merge_save.h"

#include <QFileDialog>

#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "imaging/image_file_type.h"
#include "output/document_file_names.h"

namespace lumo {

FrameMergeSave::FrameMergeSave(CKroDoc& doc, CKroBufferControl& buffers,
                               std::function<short()> stillSlot, StartSave startSave,
                               QWidget* dialogParent)
    : doc_(doc),
      buffers_(buffers),
      stillSlot_(std::move(stillSlot)),
      startSave_(std::move(startSave)),
      dialogParent_(dialogParent) {}

std::string FrameMergeSave::NextSaveName() {
    return CreateNextFileName(doc_, ExistingFiles::Avoided);
}

std::string FrameMergeSave::ChooseSaveName(const std::string& current) {
    if (chooser) {
        return chooser(current);
    }
    const QString chosen = QFileDialog::getSaveFileName(
        dialogParent_, QStringLiteral("Save Merged Image"), QString::fromStdString(current),
        QStringLiteral("Pictures (*.jpg *.jpeg *.tif *.tiff *.bmp *.jp2)"));
    return chosen.toStdString();
}

void FrameMergeSave::SaveComposite(const Image& composite, const std::string& path,
                                   const PictureRecord& record, SaveDone done) {
    if (composite.isNull() || path.empty()) {
        done(false);
        return;
    }
    int format = save_format::kJpeg;  // a name without a known extension is saved as JPEG
    switch (imageFileTypeFromPath(path)) {
        case ImageFileType::Bmp:
            format = save_format::kBmp;
            break;
        case ImageFileType::Tiff:
            format = save_format::kTiff;
            break;
        case ImageFileType::Jp2:
            format = save_format::kJp2;
            break;
        default:
            break;
    }
    doc_.SetSavePath(path, format, 24, doc_.m_SaveQuality);
    doc_.SetLoadPath(path);
    doc_.SetImageSize(composite.width(), composite.height());
    doc_.SetImageState(static_cast<int>(ImageState::Loaded));
    doc_.Picture().SetRecord(record);
    // The save route writes the still slot; the picture on screen follows.
    buffers_.StoreBuffer(stillSlot_(), composite);
    buffers_.SetCurrentStill(composite);
    startSave_(std::move(done));
}

}  // namespace lumo
