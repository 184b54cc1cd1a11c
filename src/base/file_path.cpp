/*
 * Splits '/'-separated path texts and builds paths and ASCII case folds. Every splitting function
 * starts from the last slash found by folderOf and returns a view into the caller's text, valid
 * only while that text lives.
 */
#include "base/file_path.h"

namespace lumo {

namespace {

char lowerAsciiChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view folderOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view parentOf(std::string_view path) {
    const std::string_view folder = folderOf(path);
    // Drops the trailing '/': "a/b/c.jpg" gives "a/b", and "/a" gives "" because folderOf returns
    // "/".
    return folder.empty() ? folder : folder.substr(0, folder.size() - 1);
}

std::string_view fileNameOf(std::string_view path) {
    return path.substr(folderOf(path).size());
}

std::string_view extensionOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    // Searched in the file name only, so "a.d/readme" has no extension and "x.tar.gz" gives ".gz".
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view baseNameOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    // The extension's length is cut from the end of the name: "a/photo.jpg" gives "photo".
    return name.substr(0, name.size() - extensionOf(path).size());
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // A folder that already ends in '/' does not get a second one.
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = lowerAsciiChar(c);
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAsciiChar(a[i]) != lowerAsciiChar(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace lumo
