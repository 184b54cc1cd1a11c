#pragma once

// The Save and Save As commands of the File menu: choose the path (the next generated name, the
// save path or the opened file), ask before replacing, ask for the overlays and the JPEG quality,
// then set the document's save path, format and quality and run the frame's save operation.
// Every question is a replaceable function so tests can answer it.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace lumo {

class CKroDoc;
class CKroFileOutput;

// Format code and quality factor of a dialog image type (0 JPEG, 1 BMP, 2 TIFF, 3 JPEG 2000)
// and, for JPEG, the quality choice (0 Fine, 1 Normal, 2 Basic).
struct SaveFormat {
    int code = 98;
    int quality = 2;
};
SaveFormat saveFormatFor(int imageType, int jpegChoice);

class FileCommands {
public:
    enum class Overwrite { Yes, No, Cancel };
    enum class SaveChanges { Yes, No, Cancel };
    struct SaveAsChoice {
        QString path;
        int imageType = 0;
        int jpegChoice = 0;
    };

    FileCommands(CKroDoc& document, CKroFileOutput& output, std::function<int()> runSave);

    // The commands; both answer 1 when the save operation ran.
    int Save();
    int SaveAs();
    // Save and Save As are offered while there is a picture.
    bool CanSave() const;
    // The picture on screen was taken and never written (an unsaved shot, or a failed save).
    bool HasUnsavedPicture() const;

    int JpegChoice() const { return m_jpegChoice; }
    // The file name Save As proposes: the picture's own (opened or saved); none for a shot
    // never saved.
    QString ProposedName() const;

    // The questions (defaults show the dialogs over `parent`).
    void SetParent(QWidget* parent) { m_parent = parent; }
    std::function<void(const QString& text, const QString& caption)> showMessage;
    // An information that does not stop the command.
    std::function<void(const QString& text, const QString& caption)> showNotice;
    std::function<Overwrite(const QString& path)> askOverwrite;
    // Before the unsaved picture would be dropped (close, open, setting file load).
    std::function<SaveChanges()> askSaveChanges;
    std::function<std::optional<int>(int preset)> askJpegQuality;
    // Answers 0-3 (0 after Cancel).
    std::function<int(bool annotations, bool scaleBar)> askOverlays;
    // The Save As dialog; empty after Cancel.
    std::function<std::optional<SaveAsChoice>(int fileFormat, int jpegChoice,
                                              const QString& folder)>
        chooseSaveAs;
    // What the still picture carries (the frame's display); none by default.
    std::function<bool()> annotationsExist = [] { return false; };
    std::function<bool()> scaleBarShown = [] { return false; };

private:
    int OverlayChoice() const;
    int Run(const QString& path, SaveFormat format, int overlayChoice, bool replaceAllowed);

    CKroDoc& m_doc;
    CKroFileOutput& m_output;
    std::function<int()> m_runSave;
    QWidget* m_parent = nullptr;
    int m_jpegChoice = 0;
    std::string m_toldReducedSource;  // the opened file whose reduction to 8 bits was told
};

}  // namespace lumo
