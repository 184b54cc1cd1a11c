#pragma once

// Running an outside reference tool from a benchmark: whether it is installed, its best wall
// time over a few runs, and pictures handed to it as binary PPM/PGM files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace bench
