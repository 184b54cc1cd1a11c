/*
 * Moves a file to the desktop trash when its file system has one, and deletes it through the plain
 * remover otherwise. UsesTrash compares the file's storage with the home folder's storage, then
 * looks for a trash folder at the top of other file systems.
 */
#include "library/ui/trash_remover.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace lumo {

namespace {

// lstat does not follow links, so a link named like a trash folder does not count. With `sticky`,
// the folder must also carry the sticky bit.
bool isRealFolder(const QString& path, bool sticky) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           (!sticky || (status.st_mode & S_ISVTX) != 0);
}

}  // namespace

bool TrashFileRemover::UsesTrash(const std::string& path) const {
    const QFileInfo file(QString::fromStdString(path));
    const QStorageInfo source(file.absolutePath());
    if (!source.isValid()) {
        return false;
    }
    if (source == QStorageInfo(QDir::homePath())) {
        return true;
    }
    const QString top = source.rootPath();
    const QString uid = QString::number(::getuid());
    return isRealFolder(top + QStringLiteral("/.Trash"), true) ||
           isRealFolder(top + QStringLiteral("/.Trash-") + uid, false);
}

bool TrashFileRemover::Remove(const std::string& path) {
    if (UsesTrash(path)) {
        return QFile::moveToTrash(QString::fromStdString(path));
    }
    return PlainFileRemover().Remove(path);
}

}  // namespace lumo
