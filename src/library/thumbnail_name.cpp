#include "library/thumbnail_name.h"

#include "imaging/image_file_type.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace lumo {

namespace fs = std::filesystem;

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

char thumbnailLetterFor(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    const std::string ext = lowerAscii(extension);
    if (ext == "jpg" || ext == "jpeg") {
        return 'j';
    }
    if (ext == "bmp") {
        return 'b';
    }
    if (ext == "tif" || ext == "tiff") {
        return 't';
    }
    if (ext == "jp2") {
        return 'p';
    }
    return '\0';
}

std::string folderPart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string namePart(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string thumbnailNameForImage(std::string_view imagePath) {
    return namePart(thumbnailPathFor(imagePath));
}

std::string thumbnailPathForImage(std::string_view imagePath) {
    return thumbnailPathFor(imagePath);
}

FolderIndex::FolderIndex(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? "." : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        std::string name = it->path().filename().string();
        m_folded.emplace(lowerAscii(name), name);
        m_exact.insert(std::move(name));
    }
}

std::optional<std::string> FolderIndex::find(std::string_view name) const {
    const std::string key(name);
    if (m_exact.contains(key)) {
        return key;
    }
    const auto it = m_folded.find(lowerAscii(name));
    if (it == m_folded.end()) {
        return std::nullopt;
    }
    return it->second;
}

namespace {

// Looks `name` up in `folder`: the exact spelling first (one stat), then a case-insensitive
// scan of the folder.
std::optional<std::string> findInFolder(const std::string& folder, const std::string& name,
                                        const FolderIndex* index) {
    if (index != nullptr) {
        return index->find(name);
    }
    std::error_code ec;
    if (fs::is_regular_file(fs::path(folder.empty() ? "." : folder) / name, ec)) {
        return name;
    }
    return FolderIndex(folder).find(name);
}

}  // namespace

std::optional<std::string> imageForThumbnail(std::string_view thumbnailPath,
                                             const FolderIndex* imageFolder) {
    const std::string name = namePart(thumbnailPath);
    const auto dot = name.find_last_of('.');
    const std::string base = name.substr(0, dot);
    if (base.size() < 2) {
        return std::nullopt;
    }
    std::array<const char*, 2> extensions{nullptr, nullptr};
    switch (base.back()) {
        case 'j':
        case 'J':
            extensions = {".jpg", ".jpeg"};
            break;
        case 'b':
        case 'B':
            extensions = {".bmp", nullptr};
            break;
        case 't':
        case 'T':
            extensions = {".tif", ".tiff"};
            break;
        case 'p':
        case 'P':
            extensions = {".jp2", nullptr};
            break;
        default:
            return std::nullopt;
    }
    const std::string imageFolderPath = folderPart(folderPart(thumbnailPath));
    const std::string stem = base.substr(0, base.size() - 1);
    for (const char* extension : extensions) {
        if (extension == nullptr) {
            continue;
        }
        if (auto found = findInFolder(imageFolderPath, stem + extension, imageFolder)) {
            return imageFolderPath.empty() ? *found : imageFolderPath + "/" + *found;
        }
    }
    return std::nullopt;
}

}  // namespace lumo
