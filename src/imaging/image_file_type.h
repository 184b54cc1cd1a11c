#pragma once

#include <string>
#include <string_view>

namespace lumo {

enum class ImageFileType { Unknown, Jpeg, Bmp, Tiff, Jp2 };

// By extension, case-insensitive: .jpg/.jpeg, .bmp, .tif/.tiff, .jp2.
ImageFileType imageFileTypeFromPath(std::string_view path);

// The extension written for a type (".jpg", ".bmp", ".tif", ".jp2"; "" for Unknown).
const char* extensionFor(ImageFileType type);

// The thumbnail of an image: <folder>/s/<base><letter>.jpg, the letter j, b, t or p by the
// image's extension (none for any other extension).
std::string thumbnailPathFor(std::string_view imagePath);

// Folder part of a path including the trailing '/', or "" when the path has no folder.
std::string_view folderOf(std::string_view path);
// File name with extension.
std::string_view fileNameOf(std::string_view path);
// File name without its extension.
std::string_view baseNameOf(std::string_view path);
// Extension with its dot, or "".
std::string_view extensionOf(std::string_view path);

}  // namespace lumo
