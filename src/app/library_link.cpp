/*
 * Adapts the program's document to the image library: each getter and setter forwards to the
 * document's members or methods, while the path list is owned here. UpdateFolders gathers the
 * document's file-name settings, derives the image and thumbnail folders from them and writes both
 * back, so GetThumbnailFolder returns the result of the last call.
 */
#include "app/library_link.h"

#include "document/kro_doc.h"
#include "output/create_file_name.h"

namespace lumo {

std::string LibraryLink::GetThumbnailFolder() const {
    return m_doc.m_thumbnailFolder;
}

std::string LibraryLink::GetSavePath() const {
    return m_doc.GetSavePath();
}

std::string LibraryLink::GetLoadPath() const {
    return m_doc.GetLoadPath();
}

void LibraryLink::SetLoadPath(const std::string& path) {
    m_doc.SetLoadPath(path);
}

bool LibraryLink::HasPendingError() const {
    return m_doc.IsPending();
}

void LibraryLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

void LibraryLink::SetPreviewLoading(bool loading) {
    // The document keeps this as an integer flag, 1 or 0.
    m_doc.m_previewLoading = loading ? 1 : 0;
}

void LibraryLink::UpdateFolders() {
    FileNameSettings settings;
    // An empty save folder falls back to the default image folder.
    settings.saveFolder = m_doc.m_SaveFolder.empty() ? defaultImageFolder() : m_doc.m_SaveFolder;
    settings.savePrefix = m_doc.m_SavePrefix;
    settings.saveBody = m_doc.m_SaveBody;
    settings.fileFormat = static_cast<int>(m_doc.m_FileFormat);
    settings.fineMode = m_doc.m_FineMode != 0;
    settings.finePhotoMode = static_cast<int>(m_doc.m_FinePhotoMode);
    settings.quickPhotoMode = static_cast<int>(m_doc.m_QuickPhotoMode);
    settings.settingFilePath = m_doc.SettingFilePath();
    const DerivedFolders folders = deriveFolders(settings, CKroCreateFileName());
    m_doc.m_imageFolder = folders.imageFolder;
    m_doc.m_thumbnailFolder = folders.thumbnailFolder;
}

}  // namespace lumo
