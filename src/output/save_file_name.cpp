/*
 * Checks names typed for a save, and maps between save-dialog filter positions, file-format codes
 * and dialog image types. withDefaultExtension uses filterIndexForFormat to resolve filter 6.
 * dialogImageType reads the type back from a path's extension.
 */
#include "output/save_file_name.h"

#include "base/file_path.h"

namespace lumo {

bool saveFileNameAllowed(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        switch (name[i]) {
            case '?':
            case '*':
            case '"':
            case '/':
            case '<':
            case '>':
            case '|':
            case '+':
            case '%':
                return false;
            case ':':
                // A drive letter ("C:") is the only place a colon may stand.
                if (i >= 2) {
                    return false;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

std::string withDefaultExtension(std::string_view name, int filterIndex, int initialFormat) {
    std::string result(name);
    // Any extension already typed is kept as it stands, even one of another format.
    if (!extensionOf(name).empty()) {
        return result;
    }
    // Filter 6 stands for the format the dialog opened with: format 5 becomes filter 4, so .jp2 is
    // added.
    if (filterIndex == 6) {
        filterIndex = filterIndexForFormat(initialFormat);
    }
    switch (filterIndex) {
        case 2:
            return result + ".bmp";
        case 3:
            return result + ".tif";
        case 4:
            return result + ".jp2";
        case 5:
            return result + ".ome.tif";
        default:
            return result + ".jpg";
    }
}

int filterIndexForFormat(int fileFormat) {
    switch (fileFormat) {
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        case 6:
            return 5;
        default:
            return 1;
    }
}

std::optional<int> dialogImageType(std::string_view path) {
    switch (imageFileTypeFromPath(path)) {
        case ImageFileType::Jpeg:
            return 0;
        case ImageFileType::Bmp:
            return 1;
        case ImageFileType::Tiff:
            // OME-TIFF paths share the TIFF file type, so the path is checked again to tell type 4
            // from type 2.
            return isOmeTiffPath(path) ? 4 : 2;
        case ImageFileType::Jp2:
            return 3;
        case ImageFileType::Png:  // opened, never written
        case ImageFileType::Unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace lumo
