/*
 * Shows one picture's path, size, creation date and capture texts in a modal form. The constructor
 * reads everything once. readFileFacts fills the size and date labels. readCaptureTexts, which
 * handles JPEG and TIFF only, feeds captureLines, which fills the read-only capture box. A label
 * or the box stays empty when its read fails or the file type carries no texts.
 */
#include "library/ui/file_info_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "imaging/exif_texts.h"
#include "imaging/image_file.h"
#include "imaging/ui/qt_text.h"
#include "library/file_info.h"
#include "library/ui/path_label.h"

namespace lumo {

namespace {

// The capture texts of a JPEG or TIFF picture (the formats that carry them).
std::optional<ExifTexts> readCaptureTexts(const std::string& path) {
    switch (imageFileTypeFromPath(path)) {
        case ImageFileType::Jpeg:
            return readExifTexts(path);
        case ImageFileType::Tiff: {
            // TIFF is parsed from the whole file in memory; a failed read gives no texts.
            std::vector<std::uint8_t> bytes;
            if (readFileBytes(path, bytes) != CodecStatus::Ok) {
                return std::nullopt;
            }
            return textsFromExif(readExifFields(bytes));
        }
        default:
            return std::nullopt;
    }
}

QString captureLines(const ExifTexts& texts) {
    QStringList lines;
    auto add = [&lines](const char* name, const std::string& value) {
        // Empty values are left out, so a picture with no texts gives an empty string.
        if (!value.empty()) {
            lines << QStringLiteral("%1: %2").arg(QLatin1String(name), toQString(value));
        }
    };
    add("Mode", texts.modeText);
    add("Pixels", texts.pixelResolutionText);
    add("Taken", texts.dateTimeOriginal);
    // A zero denominator means no exposure is known; numerator 1 and denominator 250 give the line
    // "Exposure: 1/250 s".
    if (texts.exposureDenominator != 0) {
        add("Exposure", std::to_string(texts.exposureNumerator) + "/" +
                            std::to_string(texts.exposureDenominator) + " s");
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

CKroFileInfoDialog::CKroFileInfoDialog(const QString& path, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("File Information"));
    m_path = new CStaticFilespec(this);
    m_path->setPathEllipsis(true);
    m_path->setPath(path);
    m_path->setMinimumWidth(360);
    m_size = new QLabel(this);
    m_date = new QLabel(this);
    m_capture = new QPlainTextEdit(this);
    m_capture->setReadOnly(true);
    m_capture->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Five lines of the fixed font, while captureLines produces at most four, plus 12 pixels.
    m_capture->setFixedHeight(m_capture->fontMetrics().height() * 5 + 12);

    // Converted to UTF-8 for the file readers below.
    const std::string file = path.toStdString();
    if (const auto facts = readFileFacts(file)) {
        m_size->setText(toQString(fileSizeText(facts->size)));
        m_date->setText(toQString(creationDateText(facts->created)));
    }
    if (const auto texts = readCaptureTexts(file)) {
        m_capture->setPlainText(captureLines(*texts));
    }

    auto* form = new QFormLayout;
    form->addRow(tr("File Name :"), m_path);
    form->addRow(tr("File Size :"), m_size);
    form->addRow(tr("Creation Date :"), m_date);
    form->addRow(tr("Capture :"), m_capture);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CKroFileInfoDialog::SizeText() const {
    return m_size->text();
}

QString CKroFileInfoDialog::DateText() const {
    return m_date->text();
}

QString CKroFileInfoDialog::CaptureText() const {
    return m_capture->toPlainText();
}

void ShowFileInformation(const QString& path, QWidget* parent) {
    if (path.isEmpty()) {
        return;
    }
    // The dialog lives on the stack, and exec blocks until OK or the close box.
    CKroFileInfoDialog dialog(path, parent);
    dialog.exec();
}

}  // namespace lumo
