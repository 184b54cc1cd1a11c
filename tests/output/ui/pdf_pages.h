#pragma once

// Reads printed PDFs back with poppler's command-line tools, when they are installed.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace lumo {

inline bool popplerInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// The page count pdfinfo reports; -1 when it cannot read the file.
inline int pdfPageCount(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) {
        return -1;
    }
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return -1;
}

// Page `page` (1-based) rendered at `dpi`; null when pdftoppm fails.
inline QImage renderPdfPage(const QString& pdf, int page, int dpi) {
    const QString out = pdf + QStringLiteral(".page%1").arg(page);
    QProcess render;
    render.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, out});
    if (!render.waitForFinished(30000) || render.exitCode() != 0) {
        return {};
    }
    return QImage(out + QStringLiteral(".ppm"));
}

}  // namespace lumo
