/*
 * Carries out the interactive Save and Save As commands for the document's picture: each works out
 * a path and format, asks about overwriting, overlays and JPEG quality through replaceable
 * function members, then hands everything to Run. Those members default to Qt message boxes and
 * dialogs parented on m_parent. Run warns once per opened deep or CMYK source, writes path and
 * format into the document, prepares the file output and calls runSave, whose result becomes the
 * command's result; every cancel returns 0. m_jpegChoice carries the JPEG quality choice from one
 * save to the next.
 */
#include "app/ui/file_commands.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include "document/kro_doc.h"
#include "imaging/ui/qt_text.h"
#include "output/document_file_names.h"
#include "output/file_output.h"
#include "output/save_file_name.h"
#include "output/ui/file_dialog.h"
#include "output/ui/jpeg_quality_dialog.h"
#include "output/ui/overlay_select_dialog.h"

namespace lumo {

// Types 1 to 4 get a fixed code with quality 0; any other type is taken as JPEG, whose factor
// comes from the clamped choice, so choice 1 gives {98, 10}.
SaveFormat saveFormatFor(int imageType, int jpegChoice) {
    switch (imageType) {
        case 1:
            return {6, 0};
        case 2:
            return {3, 0};
        case 3:
            return {163, 0};
        case 4:
            return {save_format::kOmeTiff, 0};
        default: {
            static constexpr int kFactors[3] = {2, 10, 35};
            return {98, kFactors[clampJpegQualityChoice(jpegChoice)]};
        }
    }
}

FileCommands::FileCommands(CKroDoc& document, CKroFileOutput& output, std::function<int()> runSave)
    : m_doc(document), m_output(output), m_runSave(std::move(runSave)) {
    // The texts are shown as they stand: a path is never a format.
    showNotice = [this](const QString& text, const QString& caption) {
        QMessageBox::information(m_parent, caption, text);
    };
    showMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::critical(m_parent, caption, text);
    };
    askOverwrite = [this](const QString& path) {
        const auto answer =
            QMessageBox::question(m_parent, QStringLiteral("overwrite"),
                                  path + QStringLiteral(" fils exists.\n Overwrite?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Yes and No map directly; any other answer, including closing the box, counts as Cancel.
        return answer == QMessageBox::Yes  ? Overwrite::Yes
               : answer == QMessageBox::No ? Overwrite::No
                                           : Overwrite::Cancel;
    };
    askSaveChanges = [this] {
        const auto answer = QMessageBox::question(
            m_parent, QString::fromLatin1(kCaptionBase),
            QStringLiteral("The picture on screen has not been saved.\nSave changes?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        return answer == QMessageBox::Yes  ? SaveChanges::Yes
               : answer == QMessageBox::No ? SaveChanges::No
                                           : SaveChanges::Cancel;
    };
    // Nullopt when the dialog is rejected, otherwise the dialog's choice.
    askJpegQuality = [this](int preset) -> std::optional<int> {
        CKroJpegQuality dialog(preset, m_parent);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.choice();
    };
    askOverlays = [this](bool annotations, bool scaleBar) {
        CKroOverlaySelect dialog(annotations, scaleBar, m_parent);
        // A rejected dialog gives 0.
        return dialog.exec() == QDialog::Accepted ? dialog.selection() : 0;
    };
    chooseSaveAs = [this](int fileFormat, int jpegChoice,
                          const QString& folder) -> std::optional<SaveAsChoice> {
        // The dialog starts in the given folder with the proposed name preselected when there is
        // one; rejection or an empty path gives nullopt.
        CKroFileDialog dialog(CKroFileDialog::Mode::Save, QStringLiteral("jpg"),
                              QString::fromLatin1(CKroFileDialog::kImageFilter), false, fileFormat,
                              m_parent);
        dialog.setWindowTitle(QStringLiteral("File Save Dialog"));
        dialog.setDirectory(folder);
        if (const QString name = ProposedName(); !name.isEmpty()) {
            dialog.selectFile(name);
        }
        dialog.setJpegQuality(jpegChoice);
        if (dialog.exec() != QDialog::Accepted || dialog.path().isEmpty()) {
            return std::nullopt;
        }
        return SaveAsChoice{dialog.path(), dialog.imageType(), dialog.jpegQuality()};
    };
}

// Any picture state but None can be saved.
bool FileCommands::CanSave() const {
    return m_doc.GetImageState() != ImageState::None;
}

// Empty for no picture or a fresh capture; otherwise the caption path's file name, keeping its
// extension only when dialogImageType recognises it, so "scan.png" becomes "scan".
QString FileCommands::ProposedName() const {
    const ImageState state = m_doc.GetImageState();
    if (state == ImageState::None || state == ImageState::Captured) {
        return {};
    }
    const QFileInfo file(toQString(m_doc.CaptionPath()));
    // A name in a format that is not written gets the extension of the chosen filter instead.
    return dialogImageType(file.fileName().toStdString()) ? file.fileName()
                                                          : file.completeBaseName();
}

bool FileCommands::HasUnsavedPicture() const {
    return m_doc.GetImageState() == ImageState::Captured;
}

// Returns 0 when there is nothing to overlay. A fresh picture is offered both overlays; an opened
// one only annotations, with the answer mapped 3 to 1 and 2 to 0, others unchanged.
int FileCommands::OverlayChoice() const {
    const bool annotations = annotationsExist();
    const bool scaleBar = scaleBarShown();
    if (!annotations && !scaleBar) {
        return 0;
    }
    const ImageState state = m_doc.GetImageState();
    const bool opened = state == ImageState::Loaded || state == ImageState::LoadedSaved;
    if (!opened) {
        return askOverlays(annotations, scaleBar);
    }
    // An opened picture carries no scale bar of its own: only annotations are offered.
    if (!annotations) {
        return 0;
    }
    const int choice = askOverlays(true, false);
    return choice == 3 ? 1 : choice == 2 ? 0 : choice;
}

int FileCommands::Run(const QString& path, SaveFormat format, int overlayChoice,
                      bool replaceAllowed) {
    // A picture opened from more than 8 bits per sample or from CMYK is written as 8-bit RGB:
    // the user hears it once per opened file, at its first save.
    const PictureRecord record = m_doc.Picture().Record();
    // m_toldReducedSource remembers the last file warned about, so saving the same opened file
    // again stays silent until another source is opened.
    if (record.deepSource && record.sourceFile != m_toldReducedSource) {
        m_toldReducedSource = record.sourceFile;
        if (showNotice) {
            showNotice(toQString(record.sourceFile + " holds more than 8 bits per colour or CMYK "
                                                     "colours; it is saved as 8-bit RGB."),
                       QStringLiteral("Lumo-1 Caution"));
        }
    }
    // Path, format code and quality go into the document before the output is prepared; without
    // runSave the result is 0.
    m_doc.SetSavePath(path.toStdString(), format.code, 24, format.quality);
    m_output.PrepareInteractiveSave(overlayChoice, replaceAllowed);
    return m_runSave ? m_runSave() : 0;
}

int FileCommands::Save() {
    if (!CanSave()) {
        showMessage(QStringLiteral("No image\nquit this operation"),
                    QStringLiteral("Lumo-1 Caution"));
        return 0;
    }
    QString path;
    switch (m_doc.GetImageState()) {
        case ImageState::Captured:
            // Unless auto save is 1, a next file name is created first; an empty name ends the
            // command.
            if (m_doc.m_AutoSave != 1) {
                // The interactive save asks before replacing, so the name may be taken.
                if (CreateNextFileName(m_doc, ExistingFiles::Allowed).empty()) {
                    return 0;
                }
            }
            path = toQString(m_doc.GetSavePath());
            // File formats 0 to 2 also become the remembered JPEG choice.
            if (m_doc.m_FileFormat <= 2) {
                m_jpegChoice = static_cast<int>(m_doc.m_FileFormat);
            }
            break;
        case ImageState::Loaded:
            path = toQString(m_doc.GetLoadPath());
            // A loaded picture in a format that is not written goes to Save As.
            if (!dialogImageType(path.toStdString())) {
                return SaveAs();  // opened from a format that is not written (PNG)
            }
            break;
        default:
            path = toQString(m_doc.GetSavePath());
            break;
    }
    if (path.isEmpty()) {
        return SaveAs();
    }
    bool replace = false;
    // An existing file: Yes replaces, No goes to Save As, Cancel ends with 0.
    if (QFileInfo::exists(path)) {
        switch (askOverwrite(path)) {
            case Overwrite::Yes:
                replace = true;
                break;
            case Overwrite::No:
                return SaveAs();
            case Overwrite::Cancel:
                return 0;
        }
    }
    // Overlays are asked before the format check, so an unrecognised path still shows that dialog
    // first.
    const int overlays = OverlayChoice();
    const std::optional<int> type = dialogImageType(path.toStdString());
    if (!type) {
        showMessage(QStringLiteral("unidentified file format"), QStringLiteral("Lumo-1 Caution"));
        return 0;
    }
    // JPEG asks for quality with the last choice preselected; cancelling ends the command,
    // otherwise the clamped answer is remembered.
    if (*type == 0) {
        const std::optional<int> choice = askJpegQuality(m_jpegChoice);
        if (!choice) {
            return 0;
        }
        m_jpegChoice = clampJpegQualityChoice(*choice);
    }
    return Run(path, saveFormatFor(*type, m_jpegChoice), overlays, replace);
}

int FileCommands::SaveAs() {
    if (!CanSave()) {
        showMessage(QStringLiteral("No image\nquit this operation"),
                    QStringLiteral("Lumo-1 Caution"));
        return 0;
    }
    // The image folders are updated before the dialog opens in the current image folder.
    UpdateImageFolders(m_doc);
    const std::optional<SaveAsChoice> choice =
        chooseSaveAs(static_cast<int>(m_doc.m_FileFormat), m_jpegChoice,
                     toQString(m_doc.Picture().Folders().imageFolder));
    if (!choice) {
        return 0;
    }
    const int overlays = OverlayChoice();
    // Only a JPEG choice is remembered; other types keep the previous m_jpegChoice.
    if (choice->imageType == 0) {
        m_jpegChoice = clampJpegQualityChoice(choice->jpegChoice);
    }
    // The dialog asked before accepting an existing name.
    return Run(choice->path, saveFormatFor(choice->imageType, m_jpegChoice), overlays, true);
}

}  // namespace lumo
