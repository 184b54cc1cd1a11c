#pragma once

// Reads printed PDFs back with poppler's command-line tools, when they are installed.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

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

// The text of the file as pdftotext reads it; empty when it cannot.
inline QString pdfText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(30000) || text.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Width and height of every image embedded in the file, as `pdfimages -list` reports them.
inline std::vector<std::pair<int, int>> pdfImageSizes(const QString& pdf) {
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    std::vector<std::pair<int, int>> sizes;
    if (!list.waitForFinished(30000) || list.exitCode() != 0) {
        return sizes;
    }
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split('\n');
    for (int i = 2; i < lines.size(); ++i) {  // after the heading and its rule
        const QStringList fields = lines[i].simplified().split(' ');
        if (fields.size() > 4 && fields[2] == QStringLiteral("image")) {
            sizes.emplace_back(fields[3].toInt(), fields[4].toInt());
        }
    }
    return sizes;
}

}  // namespace lumo
