#pragma once

// Running an outside reference tool from a benchmark: whether it is installed, its best wall
// time over a few runs, and pictures handed to it as binary PPM/PGM files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "imaging/image.h"

namespace bench {

inline bool toolInstalled(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Best wall time in seconds of `runs` runs of the shell command; 0 when it fails.
inline double bestCommandSeconds(const std::string& command, int runs = 3) {
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system((command + " > /dev/null 2>&1").c_str()) != 0) {
            return 0;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// The picture as a binary PPM (BGR24, written as RGB) or PGM (Gray8); false when it cannot be
// written.
inline bool writePnm(const lumo::Image& picture, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool colour = picture.format() == lumo::PixelFormat::BGR24;
    std::fprintf(file, "%s\n%d %d\n255\n", colour ? "P6" : "P5", picture.width(), picture.height());
    std::string row(static_cast<std::size_t>(picture.width()) * picture.bytesPerPixel(), '\0');
    bool ok = true;
    for (int y = 0; y < picture.height() && ok; ++y) {
        const std::uint8_t* in = picture.row(y);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::size_t swapped = colour ? i - i % 3 + (2 - i % 3) : i;
            row[i] = static_cast<char>(in[swapped]);
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && ok;
}

// A picture handed to vips as its own uncompressed file (memory-mapped when read) in a temporary
// folder of its own, with a place for vips's output; the folder goes with the object. `ready`
// is false when vips is not installed or the file could not be made.
class VipsInput {
public:
    VipsInput(const lumo::Image& picture, const std::string& tag)
        : folder_(std::filesystem::temp_directory_path() / ("lumo_bench_" + tag)) {
        if (!toolInstalled("vips")) {
            return;
        }
        std::filesystem::create_directories(folder_);
        const std::string ppm = (folder_ / "picture.ppm").string();
        input = (folder_ / "picture.v").string();
        output = (folder_ / "out.v").string();
        ready = writePnm(picture, ppm) &&
                bestCommandSeconds("vips copy '" + ppm + "' '" + input + "'", 1) > 0;
    }
    ~VipsInput() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    VipsInput(const VipsInput&) = delete;
    VipsInput& operator=(const VipsInput&) = delete;

    bool ready = false;
    std::string input;
    std::string output;

private:
    std::filesystem::path folder_;
};

}  // namespace bench
