/*
 * Implements the image file dialog on top of QFileDialog. Filter strings of the form
 * label|patterns|… become Qt name filters. accept() passes the first selected path to acceptName,
 * which closes the dialog only when every check passes. Settings files get a .kro suffix and skip
 * the picture checks. Opening needs an existing file of a known picture type or PNG. Saving
 * refuses the thumbnail folder and invalid names, applies the filter's extension, confirms
 * overwriting and asks for the JPEG quality. Messages go through the replaceable warn, confirm and
 * askJpegQuality functions.
 */
#include "output/ui/file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "output/save_file_name.h"
#include "output/ui/jpeg_quality_dialog.h"

namespace lumo {

const char* const CKroFileDialog::kImageFilter =
    "Jpeg Files(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bmp Files(*.bmp)|*.bmp|Tiff "
    "Files(*.tif;*tiff)|*.tif;*tiff|"
    "Jpeg2000 Files(*.jp2)|*.jp2|OME-TIFF Files(*.ome.tif)|*.ome.tif|"
    "All Files(*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.jp2)|"
    "*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.jp2||";

// Differs from kImageFilter in adding the PNG entry and leaving out the OME-TIFF entry.
const char* const CKroFileDialog::kOpenImageFilter =
    "Jpeg Files(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bmp Files(*.bmp)|*.bmp|Tiff "
    "Files(*.tif;*tiff)|*.tif;*tiff|"
    "Jpeg2000 Files(*.jp2)|*.jp2|Png Files(*.png)|*.png|"
    "All Files(*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.jp2;*.png)|"
    "*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.jp2;*.png||";

namespace {

// A folder named "s" whose parent holds pictures is where their thumbnails go.
bool isThumbnailFolder(const QString& folder) {
    // Only the folder's own last name component is compared, case-sensitively.
    return QFileInfo(folder).fileName() == QLatin1String("s");
}

// "Label|patterns|Label|patterns||" -> Qt name filters "Label (patterns)".
QStringList toNameFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read in label/pattern pairs. The empty label before the closing "||" stops the
    // loop, and an unpaired last part is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*tiff" in the stored filter is meant as "*.tiff".
        patterns.replace(QStringLiteral(" *tiff"), QStringLiteral(" *.tiff"));
        // "Jpeg Files(*.jpg;*.jpeg)" already names its patterns: they are listed once.
        QString label = parts[i];
        if (const qsizetype open = label.indexOf(QLatin1Char('(')); open > 0) {
            label = label.left(open).trimmed();
        }
        // For example, "Jpeg Files(*.jpg;*.jpeg)" with "*.jpg;*.jpeg" becomes "Jpeg Files (*.jpg
        // *.jpeg)".
        result << label + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

}  // namespace

CKroFileDialog::CKroFileDialog(Mode mode, const QString& defaultExtension, const QString& filter,
                               bool settingFile, int initialFormat, QWidget* parent)
    : QFileDialog(parent), mode_(mode), settingFile_(settingFile), initialFormat_(initialFormat) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::DontConfirmOverwrite, true);  // asked in accept()
    setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only an existing file; save accepts any name.
    setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setDefaultSuffix(QString());  // the extension follows the filter, see acceptName()
    (void)defaultExtension;
    const QStringList filters = toNameFilters(filter);
    setNameFilters(filters);
    if (!settingFile && !filters.isEmpty()) {
        // Opening shows every picture the program reads; saving starts at the format in use.
        selectNameFilter(mode == Mode::Open
                             ? filters.last()
                             : filters.value(filterIndexForFormat(initialFormat) - 1));
    }
    warn = [this](const QString& text, const QString& caption) {
        QMessageBox::warning(this, caption, text);
    };
    confirm = [this](const QString& text, const QString& caption) {
        // True only when OK is pressed.
        return QMessageBox::warning(this, caption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    askJpegQuality = [this](int preset) -> std::optional<int> {
        CKroJpegQuality dialog(preset, this);
        if (dialog.exec() != QDialog::Accepted) {
            // A cancelled quality dialog yields nullopt, which keeps the file dialog open.
            return std::nullopt;
        }
        return dialog.choice();
    };
}

void CKroFileDialog::setJpegQuality(int choice) {
    jpegQuality_ = clampJpegQualityChoice(choice);
}

int CKroFileDialog::filterIndex() const {
    const int index = static_cast<int>(nameFilters().indexOf(selectedNameFilter()));
    // Counts from 1; a selected filter that is not in the list counts as the first.
    return index < 0 ? 1 : index + 1;
}

void CKroFileDialog::accept() {
    const QStringList files = selectedFiles();
    // Only the first selected path is checked; with none, the dialog stays open.
    if (!files.isEmpty()) {
        acceptName(files.first());
    }
}

bool CKroFileDialog::acceptName(const QString& typedPath) {
    QString path = typedPath;
    const QString name = QFileInfo(path).fileName();
    if (settingFile_) {
        // The .kro suffix is added only when saving a name that has no suffix at all.
        if (mode_ == Mode::Save && QFileInfo(name).suffix().isEmpty()) {
            path += QStringLiteral(".kro");
        }
        path_ = path;
        QDialog::accept();
        return true;
    }
    if (mode_ == Mode::Open) {
        // Opening needs a file that is there (a typed name is not checked by the base dialog
        // once accept() is ours).
        if (!QFileInfo(path).isFile()) {
            return false;
        }
        const std::string file = path.toStdString();
        const auto type = dialogImageType(file);
        // PNG is not among the dialog's own image types, so it is accepted by its file type and
        // gets kPngImageType.
        if (!type && imageFileTypeFromPath(file) != ImageFileType::Png) {
            return false;  // silently stays open
        }
        imageType_ = type.value_or(kPngImageType);
        path_ = path;
        QDialog::accept();
        return true;
    }
    // The thumbnail folder belongs to the program: a picture saved there would be listed as a
    // thumbnail of itself.
    if (isThumbnailFolder(QFileInfo(path).absolutePath())) {
        warn(path + QLatin1Char('\n') +
                 QStringLiteral("This folder holds the thumbnails. Choose the folder above it or "
                                "another one."),
             QStringLiteral("File Save Dialog"));
        return false;
    }
    if (!saveFileNameAllowed(name.toStdString())) {
        warn(path + QLatin1Char('\n') + QStringLiteral("The above file name is invalid."),
             QStringLiteral("File Save Dialog"));
        return false;
    }
    path = QString::fromStdString(
        withDefaultExtension(path.toStdString(), filterIndex(), initialFormat_));
    const auto type = dialogImageType(path.toStdString());
    if (!type) {
        warn(QStringLiteral("unidentified file format"), windowTitle());
        return false;
    }
    // The overwrite check runs after the extension is added, so it covers the final name.
    if (QFileInfo::exists(path) &&
        !confirm(path + QStringLiteral(" fils exists.\n Overwrite?"), windowTitle())) {
        return false;
    }
    // Type 0 is JPEG. The chosen quality is clamped and becomes the preset offered the next time.
    if (*type == 0) {
        const std::optional<int> quality = askJpegQuality(jpegQuality_);
        if (!quality) {
            return false;
        }
        jpegQuality_ = clampJpegQualityChoice(*quality);
    }
    // Type and path change only on success, so a refused attempt leaves the earlier values.
    imageType_ = *type;
    path_ = path;
    QDialog::accept();
    return true;
}

}  // namespace lumo
