/*
 * RunDeletion collects the checked entries of the shared path list, oldest first, asks the host
 * about each picture until the answer is Yes to all, and hands each one to DeletePicture, which
 * removes the picture and then its thumbnail. Every removal goes through RemoveAtPath, which
 * checks the path with lstat before, and after a failed attempt, calling the FileRemover. Failures
 * reach the host's report at most once per run through m_reported. Entries whose picture went are
 * only marked in the list; removing them is left to the list's RemoveMarked.
 */
#include "library/picture_deletion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/file_path.h"
#include "document/message_strings.h"
#include "imaging/image_file_type.h"
#include "library/pathlist_control.h"
#include "library/thumbnail_name.h"

namespace lumo {

FileKind fileKindOf(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a link, even to a picture, is Other. An empty path and any
    // lstat failure, whatever the cause, count as Missing.
    if (path.empty() || ::lstat(path.c_str(), &status) != 0) {
        return FileKind::Missing;
    }
    return S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Other;
}

bool PlainFileRemover::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::string existingThumbnailOf(const std::string& picturePath) {
    const std::string path = thumbnailPathFor(picturePath);
    // A path that exists in any form is answered as computed; deletion then refuses a non-regular
    // file at that path.
    if (fileKindOf(path) != FileKind::Missing) {
        return path;
    }
    const std::string folder(parentOf(path));
    // Otherwise the folder is searched for the same name in another letter case.
    const auto actual = FolderIndex(folder).find(fileNameOf(path));
    return actual ? joinPath(folder, *actual) : std::string();
}

CKroFileDelete::CKroFileDelete(CKroPathlistControl& list, FileRemover& remover, DeletionHost host)
    : m_list(list), m_remover(remover), m_host(std::move(host)) {}

int CKroFileDelete::SetDeletePath(const std::string& path) {
    if (path.empty()) {
        if (m_host.message) {
            m_host.message("DeletePath is not specified", std::string(kCaptionError));
        }
        return 0;
    }
    m_path = path;
    return 1;
}

void CKroFileDelete::ReportFailure() {
    // The flag is set even without a report callback, so the run stays silent after its first
    // failure either way.
    if (!m_reported && m_host.report) {
        m_host.report(delete_error::kCode, delete_error::kNotRemoved);
    }
    m_reported = true;
}

CKroFileDelete::Removal CKroFileDelete::RemoveAtPath() {
    switch (fileKindOf(m_path)) {
        case FileKind::Missing:
            return Removal::Gone;
        case FileKind::Other:
            return Removal::Failed;
        case FileKind::Regular:
            break;
    }
    if (m_remover.Remove(m_path)) {
        return Removal::Removed;
    }
    // Removed meanwhile by someone else: nothing failed.
    return fileKindOf(m_path) == FileKind::Missing ? Removal::Gone : Removal::Failed;
}

int CKroFileDelete::DeleteFile() {
    const Removal removal = RemoveAtPath();
    if (removal == Removal::Failed) {
        ReportFailure();
    }
    // Gone and Failed both answer 0; only Failed is reported.
    return removal == Removal::Removed ? 1 : 0;
}

int CKroFileDelete::DeletePicture(const std::string& picturePath,
                                  const std::string& thumbnailPath) {
    // A picture that was not there answers 0, and its thumbnail is left alone.
    if (SetDeletePath(picturePath) == 0 || DeleteFile() == 0) {
        return 0;
    }
    const std::string thumbnail =
        thumbnailPath.empty() ? existingThumbnailOf(picturePath) : thumbnailPath;
    if (!thumbnail.empty()) {
        m_path = thumbnail;
        // The thumbnail's result is ignored, though a failure there still goes through
        // DeleteFile's report.
        DeleteFile();
    }
    return 1;
}

int CKroFileDelete::RunDeletion() {
    // Cleared at the start of each run, so each run can report one failure.
    m_reported = false;
    // The list is newest first: its end holds the oldest picture.
    std::vector<int> checked;
    // The highest index is the oldest entry, so the collected indices run oldest first.
    for (int index = m_list.GetCount() - 1; index >= 0; --index) {
        if (m_list.IsChecked(index, 1) != 0) {
            checked.push_back(index);
        }
    }
    const std::string folder = m_list.GetFolder();
    int deleted = 0;
    bool askEach = true;
    for (const int index : checked) {
        const std::string thumbnail = joinPath(folder, m_list.GetName(index));
        const std::string picture = imageForThumbnail(thumbnail).value_or(std::string());
        // A path that is too long ends the whole run, so the checked entries after it are not
        // deleted.
        if (picture.size() > delete_error::kMaxPathLength) {
            if (m_host.report) {
                m_host.report(delete_error::kCode, delete_error::kPathTooLong);
            }
            break;
        }
        // An empty path here means imageForThumbnail found no picture.
        if (picture.empty()) {
            continue;  // gone already: nothing to ask, the entry stays
        }
        if (askEach) {
            // Without an ask callback every picture counts as NotShown: each one is reported with
            // 710:1 and skipped.
            const DeleteAnswer answer = m_host.ask
                                            ? m_host.ask(picture, m_remover.UsesTrash(picture))
                                            : DeleteAnswer::NotShown;
            if (answer == DeleteAnswer::Cancel) {
                break;
            }
            if (answer == DeleteAnswer::Skip) {
                continue;
            }
            if (answer == DeleteAnswer::NotShown) {
                if (m_host.report) {
                    m_host.report(delete_error::kQuestionCode, delete_error::kQuestionNotShown);
                }
                continue;
            }
            // Yes keeps the questions coming; Yes to all stops them for the rest of the run.
            askEach = answer != DeleteAnswer::YesToAll;
        }
        if (DeletePicture(picture, thumbnail) == 1) {
            // The list is not changed during the run, so the collected indices still name the same
            // entries.
            m_list.SetMarked(1, index);
            ++deleted;
        }
    }
    return deleted;
}

}  // namespace lumo
