#include "imaging/image_file_type.h"

#include <algorithm>
#include <cctype>

namespace lumo {
namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view folderOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view fileNameOf(std::string_view path) {
    return path.substr(folderOf(path).size());
}

std::string_view extensionOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view baseNameOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    return name.substr(0, name.size() - extensionOf(path).size());
}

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
    return ImageFileType::Unknown;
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
        case ImageFileType::Unknown:
            break;
    }
    return "";
}

std::string thumbnailPathFor(std::string_view imagePath) {
    std::string path(folderOf(imagePath));
    path += "s/";
    path += baseNameOf(imagePath);
    switch (imageFileTypeFromPath(imagePath)) {
        case ImageFileType::Jpeg:
            path += 'j';
            break;
        case ImageFileType::Bmp:
            path += 'b';
            break;
        case ImageFileType::Tiff:
            path += 't';
            break;
        case ImageFileType::Jp2:
            path += 'p';
            break;
        case ImageFileType::Unknown:
            break;
    }
    path += ".jpg";
    return path;
}

}  // namespace lumo
