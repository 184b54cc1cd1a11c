/*
 * Adapts CKroDoc to the SaveDocument interface of the file output, mostly by forwarding each call.
 * captureTextInputOf builds the capture-text input from a picture record plus the save's own file
 * name, size and time, and fills gaps with defaults. GetCaptureTextInput applies it to the
 * document's current record. After a save, SetPictureFolder stores the folder together with its
 * thumbnail subfolder.
 */
#include "output/save_document_link.h"

#include "document/kro_doc.h"

namespace lumo {

CaptureTextInput captureTextInputOf(const PictureRecord& record, const std::string& fileName,
                                    int width, int height, const std::tm& now) {
    CaptureTextInput in;
    in.source = record.origin == PictureOrigin::Shot ? CaptureTextInput::Source::Captured
                                                     : CaptureTextInput::Source::Opened;
    in.fileName = fileName;
    in.width = width;
    in.height = height;
    in.retouched = record.retouched;
    in.fine = record.fine;
    // Any stored code outside 0-3, such as -1 or 7, is passed on as 0.
    in.resizeCode = record.resizeCode >= 0 && record.resizeCode <= 3 ? record.resizeCode : 0;
    in.sensitivity = record.sensitivity;
    // A record with version 0 is given this program's own version.
    in.versionNumber = record.version != 0 ? record.version : kProgramVersion;
    in.openedModeText = record.modeText;
    // An empty date leaves dateTaken at the CaptureTextInput default.
    if (!record.taken.empty()) {
        in.dateTaken = record.taken;
    }
    in.exposure = record.exposure;
    in.calibration = record.calibration;
    in.make = record.make;
    in.model = record.model;
    in.savedAt = now;
    return in;
}

void SaveDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void SaveDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

std::string SaveDocumentLink::GetSavePath() const {
    return m_doc.GetSavePath();
}

int SaveDocumentLink::GetSaveFormat() const {
    return m_doc.m_SaveFormat;
}

int SaveDocumentLink::GetSaveQuality() const {
    return m_doc.m_SaveQuality;
}

ImageState SaveDocumentLink::GetImageState() const {
    return m_doc.GetImageState();
}

void SaveDocumentLink::SetImageState(ImageState state) {
    m_doc.SetImageState(static_cast<int>(state));
}

void SaveDocumentLink::SetImageSize(int width, int height) {
    m_doc.SetImageSize(width, height);
}

TiffResolution SaveDocumentLink::GetTiffResolution() const {
    return tiffResolutionOf(m_doc.Picture().Record().calibration);
}

CaptureTextInput SaveDocumentLink::GetCaptureTextInput(const std::string& fileName, int width,
                                                       int height, const std::tm& now) const {
    return captureTextInputOf(m_doc.Picture().Record(), fileName, width, height, now);
}

void SaveDocumentLink::SetPictureFolder(const std::string& folder) {
    // The thumbnail folder is always the picture folder plus "s/", which relies on the folder
    // ending in '/': /pics/ gives /pics/s/.
    m_doc.Picture().SetFolders({folder, folder + "s/"});
}

void SaveDocumentLink::SetSavedTexts(const std::string& modeText,
                                     const std::string& pixelResolutionText) {
    m_doc.Picture().SetSavedTexts(modeText, pixelResolutionText);
}

}  // namespace lumo
