/*
 * Works out from files on disk what each printed picture draws and is captioned with, and names
 * the PDF for automatic prints. Thumbnail-name helpers turn a checked thumbnail back into its
 * picture. They also turn a picture into its thumbnail, which serves for preview drawing and for a
 * mode text that the picture's own capture information lacks.
 */
#include "output/print_sources.h"

#include <filesystem>

#include "base/file_path.h"
#include "imaging/exif_texts.h"
#include "imaging/image_file_type.h"
#include "library/pathlist_control.h"
#include "library/thumbnail_name.h"

namespace lumo {

std::vector<std::string> checkedPicturePaths(const CKroPathlistControl& list) {
    std::vector<std::string> paths;
    for (int index = 0; index < list.GetCount(); ++index) {
        // Only the check in column 1 counts.
        if (list.IsChecked(index, 1) == 0) {
            continue;
        }
        // A thumbnail whose picture lookup returns nothing is skipped, so the list can be shorter
        // than the number of checks.
        if (auto picture = imageForThumbnail(joinPath(list.GetFolder(), list.GetName(index)))) {
            paths.push_back(std::move(*picture));
        }
    }
    return paths;
}

std::string previewSourceFor(const std::string& imagePath) {
    const std::string thumbnail = thumbnailPathFor(imagePath);
    std::error_code ec;
    // The error_code form makes an unreadable thumbnail path fall back to the picture instead of
    // throwing.
    return std::filesystem::is_regular_file(thumbnail, ec) ? thumbnail : imagePath;
}

std::string captionTitleFor(const std::string& imagePath) {
    return std::filesystem::path(imagePath).filename().string();
}

std::string captionModeTextFor(const std::string& imagePath,
                               const std::optional<ExifFields>& pictureExif) {
    std::string mode = textsFromExif(pictureExif).modeText;
    if (mode.empty()) {
        mode = readExifModeText(thumbnailPathFor(imagePath));
    }
    return mode;
}

std::string autoPrintPdfPath(const std::string& picturePath, const std::string& folder) {
    std::filesystem::path base = picturePath.empty()
                                     ? std::filesystem::path(folder) / "print"
                                     : std::filesystem::path(picturePath).replace_extension();
    std::error_code ec;
    std::filesystem::path candidate = base;
    candidate += ".pdf";
    // Tries b.pdf, then b-2.pdf, b-3.pdf and so on, and stops at b-99999.pdf, which is returned
    // even when taken. An error in exists counts as a free name.
    for (int n = 2; std::filesystem::exists(candidate, ec) && n < 100000; ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n) + ".pdf";
    }
    return candidate.string();
}

}  // namespace lumo
