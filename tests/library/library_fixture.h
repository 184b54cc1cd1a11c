#pragma once

// A temporary image folder with its thumbnail folder "s", filled with empty placeholder files
// whose write times are set explicitly (listing needs names and times, not pixels).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace lumo::test {

class TempImageFolder {
public:
    TempImageFolder() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() /
                ("lumo_library_" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(root_ / "s");
    }
    ~TempImageFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempImageFolder(const TempImageFolder&) = delete;
    TempImageFolder& operator=(const TempImageFolder&) = delete;

    std::string folder() const { return root_.string(); }
    std::string thumbs() const { return (root_ / "s").string(); }
    std::string image(const std::string& name) const { return (root_ / name).string(); }

    // Writes a file (empty unless bytes are given) with a write time `age` seconds in the past.
    void touch(const std::filesystem::path& path, int age, const std::string& bytes = {}) const {
        { std::ofstream(path, std::ios::binary) << bytes; }
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    // A picture and its thumbnail ("abc.jpg" -> "s/abcj.jpg"), both `age` seconds old.
    void addPicture(const std::string& imageName, const std::string& thumbName, int age) const {
        touch(root_ / imageName, age);
        touch(root_ / "s" / thumbName, age);
    }

private:
    std::filesystem::path root_;
};

}  // namespace lumo::test
