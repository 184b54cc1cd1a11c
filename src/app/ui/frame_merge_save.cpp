/*
 * Carries the merge dialog's save requests into the document and the buffers. NextSaveName and
 * ChooseSaveName produce a path. SaveComposite checks that path and settles whether an existing
 * file may be replaced. It then sets the document's save, load and picture state, stores the
 * composite in the still slot and hands over to startSave_. ChooseSaveName remembers the chosen
 * path, its JPEG choice and an agreement to replace, and only the next SaveComposite for that same
 * path uses the agreement. The three question hooks default to message boxes here and can be
 * replaced before use.
 */
#include "app/ui/frame_merge_save.h"

#include <QMessageBox>
#include <filesystem>

#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "imaging/ui/qt_text.h"
#include "output/document_file_names.h"
#include "output/save_file_name.h"
#include "output/ui/jpeg_quality_dialog.h"

namespace lumo {

FrameMergeSave::FrameMergeSave(CKroDoc& doc, CKroBufferControl& buffers,
                               std::function<short()> stillSlot, StartSave startSave,
                               QWidget* dialogParent)
    : doc_(doc),
      buffers_(buffers),
      stillSlot_(std::move(stillSlot)),
      startSave_(std::move(startSave)),
      dialogParent_(dialogParent) {
    // Without the frame's questions: a plain Save As dialog is never shown (the frame always
    // hands its own over), so only the messages have defaults.
    chooseSaveAs = [](int, int, const QString&) {
        return std::optional<FileCommands::SaveAsChoice>();
    };
    askOverwrite = [this](const QString& path) {
        const auto answer =
            QMessageBox::question(dialogParent_, QStringLiteral("overwrite"),
                                  path + QStringLiteral(" fils exists.\n Overwrite?"),
                                  QMessageBox::Yes | QMessageBox::No);
        return answer == QMessageBox::Yes ? FileCommands::Overwrite::Yes
                                          : FileCommands::Overwrite::No;
    };
    showMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::critical(dialogParent_, caption, text);
    };
}

std::string FrameMergeSave::NextSaveName() {
    // Generated names skip files that already exist, so a save under one normally reaches
    // SaveComposite without an overwrite question.
    return CreateNextFileName(doc_, ExistingFiles::Avoided);
}

std::string FrameMergeSave::ChooseSaveName(const std::string& current) {
    UpdateImageFolders(doc_);
    // With no current name the dialog opens in the document's image folder, refreshed just above;
    // otherwise it opens in the current name's folder, so "pics/a.jpg" opens "pics".
    const QString folder = current.empty()
                               ? toQString(doc_.Picture().Folders().imageFolder)
                               : toQString(std::filesystem::path(current).parent_path().string());
    const std::optional<FileCommands::SaveAsChoice> choice =
        chooseSaveAs(static_cast<int>(doc_.m_FileFormat), chosenJpegChoice_, folder);
    if (!choice || choice->path.isEmpty()) {
        return {};
    }
    chosenPath_ = choice->path.toStdString();
    // Only image type 0 updates the remembered JPEG choice; any other type keeps the earlier
    // choice for later saves.
    if (choice->imageType == 0) {
        chosenJpegChoice_ = clampJpegQualityChoice(choice->jpegChoice);
    }
    replaceAgreed_ = true;  // the dialog asked before accepting an existing name
    return chosenPath_;
}

void FrameMergeSave::SaveComposite(const Image& composite, const std::string& path,
                                   const PictureRecord& record, SaveDone done) {
    if (composite.isNull() || path.empty()) {
        done(false);
        return;
    }
    const std::optional<int> type = dialogImageType(path);
    if (!type) {
        showMessage(QStringLiteral("unidentified file format"), QStringLiteral("Lumo-1 Caution"));
        done(false);
        return;
    }
    // The agreement from ChooseSaveName counts only for the exact path it was given for, and it is
    // cleared on every call, so a second save onto the same name asks again.
    const bool chosen = path == chosenPath_;
    bool replace = chosen && replaceAgreed_;
    replaceAgreed_ = false;
    std::error_code ec;
    // If exists() fails it sets ec and answers false, so the save goes ahead without a question.
    if (!replace && std::filesystem::exists(path, ec)) {
        if (askOverwrite(toQString(path)) != FileCommands::Overwrite::Yes) {
            done(false);
            return;
        }
        replace = true;
    }
    SaveFormat format = saveFormatFor(*type, chosenJpegChoice_);
    // Under a name that was not chosen in Save As, type 0 takes the document's own save quality
    // instead of the remembered dialog choice.
    if (*type == 0 && !chosen) {
        format.quality = doc_.m_SaveQuality;  // a generated name keeps the document's quality
    }
    // The document is set up as if the composite had been loaded from `path`, so after the save it
    // is the current picture, with the merge's record.
    doc_.SetSavePath(path, format.code, 24, format.quality);
    doc_.SetLoadPath(path);
    doc_.SetImageSize(composite.width(), composite.height());
    doc_.SetImageState(static_cast<int>(ImageState::Loaded));
    doc_.Picture().SetRecord(record);
    // The save route writes the still slot; the picture on screen follows.
    buffers_.StoreBuffer(stillSlot_(), composite);
    buffers_.SetCurrentStill(composite);
    // `done` is not called here: it travels with the replace permission to the frame's save, which
    // reports through it.
    startSave_(replace, std::move(done));
}

}  // namespace lumo
