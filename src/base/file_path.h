#pragma once

// Path texts as the program writes them: '/' separates folders, the extension starts at the
// last '.' of the file name, and names compare without regard to ASCII case (files may come
// from a case-insensitive file system).

#include <string>
#include <string_view>

namespace lumo {

// Folder part including its trailing '/', or "" when the path has no folder.
std::string_view folderOf(std::string_view path);
// Folder part without the trailing '/' ("" when the path has no folder or lies in "/").
std::string_view parentOf(std::string_view path);
// File name with extension.
std::string_view fileNameOf(std::string_view path);
// File name without its extension.
std::string_view baseNameOf(std::string_view path);
// Extension with its dot, or "".
std::string_view extensionOf(std::string_view path);
// name appended to folder with one '/' between them; name alone when folder is empty.
std::string joinPath(std::string_view folder, std::string_view name);

// ASCII lower case; other bytes (UTF-8 sequences included) are kept.
std::string lowerAscii(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace lumo
