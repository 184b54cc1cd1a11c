#pragma once

// Deleting the pictures checked in the thumbnail strip: oldest first, each after a question,
// the picture and then its thumbnail. Entries whose picture went are marked for removal; the
// thumbnail view drops them when it is told that pictures were deleted.
//
// Only regular files are ever removed. A symbolic link, a folder, a FIFO or a device that
// carries a picture's name is refused and reported, so the strip can never be used to destroy
// something that is not a picture.

#include <functional>
#include <string>

namespace lumo {

class CKroPathlistControl;

// The answers to "Delete File?".
enum class DeleteAnswer : int { NotShown = -1, Yes = 0, YesToAll = 1, Skip = 2, Cancel = 3 };

namespace delete_error {
constexpr int kCode = 700;
constexpr int kNotRemoved = 1;   // the file could not be removed
constexpr int kPathTooLong = 2;  // path over kMaxPathLength bytes; the deletion ends
constexpr int kQuestionCode = 710;
constexpr int kQuestionNotShown = 1;
constexpr std::size_t kMaxPathLength = 254;
}  // namespace delete_error

// What a path names, looked at without following a symbolic link.
enum class FileKind { Missing, Regular, Other };
FileKind fileKindOf(const std::string& path);

// Removes one regular file; the caller has checked its kind.
class FileRemover {
public:
    virtual ~FileRemover() = default;
    // Whether Remove moves `path` to a trash (so the user can take it back).
    virtual bool UsesTrash(const std::string& path) const = 0;
    // False when the file could not be removed.
    virtual bool Remove(const std::string& path) = 0;
};

// Deletes for good. unlink() never removes a folder and never follows a link.
class PlainFileRemover : public FileRemover {
public:
    bool UsesTrash(const std::string&) const override { return false; }
    bool Remove(const std::string& path) override;
};

// The thumbnail file of a picture as it exists on disk (its name by the shared rule, in any
// letter case); empty when there is none.
std::string existingThumbnailOf(const std::string& picturePath);

struct DeletionHost {
    // Asks before `picturePath` is deleted; toTrash says where it goes.
    std::function<DeleteAnswer(const std::string& picturePath, bool toTrash)> ask;
    std::function<void(int code, int subCode)> report;
    std::function<void(const std::string& text, const std::string& caption)> message;
};

class CKroFileDelete {
public:
    CKroFileDelete(CKroPathlistControl& list, FileRemover& remover, DeletionHost host);

    // 1, or 0 with "DeletePath is not specified" for an empty text.
    int SetDeletePath(const std::string& path);
    const std::string& GetDeletePath() const { return m_path; }
    // Removes the file at the delete path: 1 when it went. A file that is not there counts as
    // not deleted without a report; one that is no regular file or resists is reported (700:1).
    int DeleteFile();
    // The picture, then its thumbnail (`thumbnailPath`, or the one found by the shared rule when
    // empty). 1 when the picture went; the thumbnail's fate does not change the answer.
    int DeletePicture(const std::string& picturePath, const std::string& thumbnailPath = {});

    // Walks the checked entries oldest first, asks and deletes; entries whose picture went are
    // marked for removal. The number of pictures deleted.
    int RunDeletion();

private:
    enum class Removal { Removed, Gone, Failed };
    Removal RemoveAtPath();
    void ReportFailure();

    CKroPathlistControl& m_list;
    FileRemover& m_remover;
    DeletionHost m_host;
    std::string m_path;
    // One report per run: a run over many files that resist must not report one error per
    // file (repeated reports of one code end the program).
    bool m_reported = false;
};

}  // namespace lumo
