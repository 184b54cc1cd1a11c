/*
 * Finds the user guide relative to the running program and opens it with the desktop's viewer; a
 * message box tells the user when no guide is found or no viewer takes it.
 */
#include "app/ui/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace lumo {

QString userGuidePath(const QString& programPath) {
    const QDir folder = QFileInfo(programPath).absoluteDir();
    // The build-tree path is tried first, so a guide beside the program wins over an installed
    // one.
    for (const QString& relative : {QStringLiteral("doc/user-guide.md"),
                                    QStringLiteral("../share/doc/lumo1c/user-guide.md")}) {
        const QFileInfo guide(folder.filePath(relative));
        if (guide.isFile()) {
            // The canonical form resolves the ".." of the installed path.
            return guide.canonicalFilePath();
        }
    }
    return {};
}

void openUserGuide(QWidget* parent) {
    const QString guide = userGuidePath(QCoreApplication::applicationFilePath());
    if (guide.isEmpty()) {
        QMessageBox::information(
            parent, QCoreApplication::translate("UserGuide", "User Guide"),
            QCoreApplication::translate("UserGuide",
                                        "The user guide is not installed with this program."));
        return;
    }
    // openUrl returns false when no application accepted the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide))) {
        QMessageBox::information(
            parent, QCoreApplication::translate("UserGuide", "User Guide"),
            QCoreApplication::translate("UserGuide", "No viewer could open the user guide:\n%1")
                .arg(QDir::toNativeSeparators(guide)));
    }
}

}  // namespace lumo
