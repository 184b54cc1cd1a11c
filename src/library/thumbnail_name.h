#pragma once

// Every picture has a small JPEG next to it: <folder>/s/<base><letter>.jpg, the letter j, b, t
// or p by the picture's extension. These helpers go both ways between picture and thumbnail.
// Names are compared without regard to case, as the files may come from a case-insensitive
// file system.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lumo {

// The thumbnail letter of a picture's extension (with or without the dot), or '\0' for an
// extension that has none.
char thumbnailLetterFor(std::string_view extension);

// File name of the thumbnail of a picture ("abc.tiff" -> "abct.jpg"); a picture with another
// extension keeps its base name ("abc.png" -> "abc.jpg"). The full path is thumbnailPathFor.
std::string thumbnailNameForImage(std::string_view imagePath);

// The names of the files in one folder, for case-insensitive lookups without asking the file
// system once per name.
class FolderIndex {
public:
    FolderIndex() = default;
    // Reads the folder (regular files only); an unreadable folder gives an empty index.
    explicit FolderIndex(const std::string& folder);

    // The actual name of a file matching `name`: the exact spelling when present, otherwise any
    // spelling that differs only in case; empty when none.
    std::optional<std::string> find(std::string_view name) const;
    bool empty() const { return m_exact.empty(); }

private:
    std::unordered_set<std::string> m_exact;
    std::unordered_map<std::string, std::string> m_folded;
};

// The picture a thumbnail belongs to: drop the letter at the end of the thumbnail's base name,
// take the folder above the thumbnail folder and try j -> .jpg then .jpeg, b -> .bmp,
// t -> .tif then .tiff, p -> .jp2. Empty when no such file exists or the letter is another.
// `imageFolder` is the index of the folder above; without it the file system is asked.
std::optional<std::string> imageForThumbnail(std::string_view thumbnailPath,
                                             const FolderIndex* imageFolder = nullptr);

}  // namespace lumo
