#pragma once

// What the image library reads and writes in the document. The document implements it (or an
// adapter over it does); tests use a plain fake.

#include <string>

namespace lumo {

class CKroPathlistControl;

class LibraryDocument {
public:
    virtual ~LibraryDocument() = default;

    // The one path list of the program.
    virtual CKroPathlistControl& GetPathList() = 0;
    // Folder of the thumbnails of the image folder (<image folder>/s).
    virtual std::string GetThumbnailFolder() const = 0;
    // Path of the picture saved last.
    virtual std::string GetSavePath() const = 0;
    // The file the next open or preview load reads.
    virtual std::string GetLoadPath() const = 0;
    virtual void SetLoadPath(const std::string& path) = 0;
    virtual bool HasPendingError() const = 0;
    virtual void ClearPendingError() = 0;
    // Set while the thumbnail view loads its previews: the file input then reads a thumbnail
    // for the strip instead of opening a picture.
    virtual void SetPreviewLoading(bool loading) = 0;
};

}  // namespace lumo
