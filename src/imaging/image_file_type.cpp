/*
 * Maps file names to picture formats and back. Extensions decide the type without regard to case,
 * and each type has one extension for writing. Thumbnail paths are built from an image's path by
 * inserting an "s/" folder and adding a letter chosen by the image's format.
 */
#include "imaging/image_file_type.h"

#include <algorithm>
#include <cctype>

#include "base/file_path.h"

namespace lumo {
ImageFileType imageFileTypeFromPath(std::string_view path) {
    const std::string_view ext = extensionOf(path);
    if (equalsNoCase(ext, ".jpg") || equalsNoCase(ext, ".jpeg")) {
        return ImageFileType::Jpeg;
    }
    if (equalsNoCase(ext, ".bmp")) {
        return ImageFileType::Bmp;
    }
    if (equalsNoCase(ext, ".tif") || equalsNoCase(ext, ".tiff")) {
        return ImageFileType::Tiff;
    }
    if (equalsNoCase(ext, ".jp2")) {
        return ImageFileType::Jp2;
    }
    if (equalsNoCase(ext, ".png")) {
        return ImageFileType::Png;
    }
    return ImageFileType::Unknown;
}

bool isOmeTiffPath(std::string_view path) {
    // Kept in lower case, so only the path's characters need lowering in the comparison below.
    static constexpr std::string_view kEnd = ".ome.tif";
    if (path.size() < kEnd.size()) {
        return false;
    }
    const std::string_view end = path.substr(path.size() - kEnd.size());
    // Only the last eight characters are compared. "SCAN.OME.TIF" matches, while "scan.ome.tiff"
    // and "x.tif" do not.
    return std::equal(end.begin(), end.end(), kEnd.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

const char* extensionFor(ImageFileType type) {
    switch (type) {
        case ImageFileType::Jpeg:
            return ".jpg";
        case ImageFileType::Bmp:
            return ".bmp";
        case ImageFileType::Tiff:
            return ".tif";
        case ImageFileType::Jp2:
            return ".jp2";
        case ImageFileType::Png:
            return ".png";
        case ImageFileType::Unknown:
            break;
    }
    // Unknown falls through to here and gets the empty string, as does any value outside the enum.
    return "";
}

char thumbnailLetterFor(ImageFileType type) {
    switch (type) {
        case ImageFileType::Jpeg:
            return 'j';
        case ImageFileType::Bmp:
            return 'b';
        case ImageFileType::Tiff:
            return 't';
        case ImageFileType::Jp2:
            return 'p';
        case ImageFileType::Png:
        case ImageFileType::Unknown:
            break;
    }
    // The '\0' result lets callers test the letter as a boolean; thumbnailPathFor does this to
    // skip the letter.
    return '\0';
}

std::string thumbnailPathFor(std::string_view imagePath) {
    std::string path(folderOf(imagePath));
    path += "s/";
    path += baseNameOf(imagePath);
    // PNG and unrecognised extensions give '\0', so no letter is added. A ".tif" image gets 't'
    // before ".jpg", while a ".png" image gets the bare base name followed by ".jpg".
    if (const char letter = thumbnailLetterFor(imageFileTypeFromPath(imagePath))) {
        path += letter;
    }
    path += ".jpg";
    return path;
}

}  // namespace lumo
