#pragma once

// The image library's view of the one document (CKroDoc), and the file input's.

#include "flow/file_input.h"
#include "library/library_document.h"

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
    void SetCaptureTexts(const ThumbnailTexts& texts) override;
    void ClearCaptureTexts() override;

private:
    CKroDoc& m_doc;
};

}  // namespace lumo
