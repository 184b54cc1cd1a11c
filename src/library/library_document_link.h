#pragma once

// The image library's view of the one document (CKroDoc), and the file input's. It holds the
// program's one image path list: the document keeps settings and picture state, the list
// belongs to the library.

#include "flow/file_input.h"
#include "library/library_document.h"
#include "library/pathlist_control.h"

namespace lumo {

class CKroDoc;

class LibraryDocumentLink : public LibraryDocument, public FileInputDocument {
public:
    explicit LibraryDocumentLink(CKroDoc& document) : m_doc(document) {}

    // Thumbnail view.
    CKroPathlistControl& GetPathList() override;
    std::string GetThumbnailFolder() const override;
    std::string GetSavePath() const override;
    std::string GetLoadPath() const override;
    void SetLoadPath(const std::string& path) override;
    bool HasPendingError() const override;
    void ClearPendingError() override;
    void SetPreviewLoading(bool loading) override;

    // File input.
    bool IsPreviewLoading() const override;
    void SetPendingError(int code, int subCode) override;
    void SetImageSize(int width, int height) override;
    void SetCaptureTexts(const ExifTexts& texts) override;
    void ClearCaptureTexts() override;
    void SetPictureRecord(const PictureRecord& record) override;

private:
    CKroDoc& m_doc;
    CKroPathlistControl m_pathList;
};

}  // namespace lumo
