/*
 * Makes a uniquely named folder with mkdtemp when constructed and deletes it recursively when
 * destroyed, ignoring errors. path() and operator/ give names inside it, because the trailing
 * slash is already in place.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumo::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        path_ += '/';
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

    // Creates any missing parent folders first, then writes a one-byte file, so nested names like
    // a/b work.
    void touch(const std::string& name) const {
        std::filesystem::create_directories(std::filesystem::path(path_ + name).parent_path());
        std::ofstream(path_ + name) << "x";
    }

private:
    std::string path_;
};

}  // namespace lumo::test
