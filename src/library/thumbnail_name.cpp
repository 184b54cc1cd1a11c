/*
 * Maps pictures and thumbnails both ways. thumbnailLetterFor normalises an extension for
 * imageFileTypeFromPath. FolderIndex keeps one folder's regular file names both as spelled and
 * lowercased, so lookups can ignore case. imageForThumbnail reverses the naming by the base name's
 * last letter and asks findInFolder, which uses a given index, or else one stat and then a one-off
 * index.
 */
#include "library/thumbnail_name.h"

#include "base/file_path.h"
#include "imaging/image_file_type.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace lumo {

namespace fs = std::filesystem;

// One leading dot is stripped and then added back, so "jpg" and ".jpg" both reach the type lookup
// as ".jpg".
char thumbnailLetterFor(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    return thumbnailLetterFor(imageFileTypeFromPath("." + std::string(extension)));
}

std::string thumbnailNameForImage(std::string_view imagePath) {
    return std::string(fileNameOf(thumbnailPathFor(imagePath)));
}

// emplace does not overwrite, so when two names differ only in case the first one listed stays in
// m_folded. The listing order is unspecified. A listing error ends the scan with the names read so
// far.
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

// An exact match wins over a case-folded one, so a file spelled exactly as asked is returned even
// when another spelling exists.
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
    // With an index the file system is not asked at all, so the answer is only as current as the
    // index.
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
    // With no dot, npos makes substr take the whole name. The base needs at least one character
    // before the letter, so "j.jpg" is refused.
    const std::string name(fileNameOf(thumbnailPath));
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
    // Two levels up: <folder>/s/name.jpg gives <folder>.
    const std::string imageFolderPath(parentOf(parentOf(thumbnailPath)));
    const std::string stem = base.substr(0, base.size() - 1);
    for (const char* extension : extensions) {
        if (extension == nullptr) {
            continue;
        }
        // The joined path uses the spelling found on disk. For example, "IMG_1j.jpg" tries
        // "IMG_1.jpg" and then "IMG_1.jpeg".
        if (auto found = findInFolder(imageFolderPath, stem + extension, imageFolder)) {
            return joinPath(imageFolderPath, *found);
        }
    }
    return std::nullopt;
}

}  // namespace lumo
