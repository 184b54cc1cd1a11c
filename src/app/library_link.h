#pragma once

// The image library's view of the document: the one path list of the program, the thumbnail
// folder the file-name template gives and the load and save paths.

#include "library/library_document.h"
#include "library/pathlist_control.h"

namespace lumo {

class CKroDoc;

class LibraryLink : public LibraryDocument {
public:
    explicit LibraryLink(CKroDoc& document) : m_doc(document) {}

    CKroPathlistControl& GetPathList() override { return m_list; }
    std::string GetThumbnailFolder() const override;
    std::string GetSavePath() const override;
    std::string GetLoadPath() const override;
    void SetLoadPath(const std::string& path) override;
    bool HasPendingError() const override;
    void ClearPendingError() override;
    void SetPreviewLoading(bool loading) override;

    // Recomputes the document's image and thumbnail folders from the file-name template.
    void UpdateFolders();

private:
    CKroDoc& m_doc;
    CKroPathlistControl m_list;
};

}  // namespace lumo
