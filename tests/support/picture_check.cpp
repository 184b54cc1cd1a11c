// lumo_picture_check FOLDER: exit 0 when every file under FOLDER is a picture that decodes
// whole with the program's own decoders, and nothing else is there; else names what is wrong.

#include <cstdio>
#include <filesystem>
#include <string>

#include "imaging/image_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    int pictures = 0;
    int bad = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(argv[1], ec), end; !ec && it != end;
         it.increment(ec)) {
        const fs::path& path = it->path();
        // Hidden entries are what an interrupted save would leave.
        const bool hidden = path.filename().string().front() == '.';
        if (it->is_directory() && !hidden) {
            continue;
        }
        const bool file = it->is_regular_file() && !it->is_symlink() && !hidden;
        const lumo::DecodeResult decoded =
            file ? lumo::loadImageFile(path.string()) : lumo::DecodeResult{};
        if (!file || !decoded.ok() || decoded.image.isNull()) {
            std::printf("not a whole picture: %s (%s)\n", path.c_str(),
                        file ? decoded.message.c_str() : "hidden or not a file");
            ++bad;
            continue;
        }
        ++pictures;
    }
    if (ec) {
        std::printf("cannot list %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    std::printf("%d pictures whole, %d other entries\n", pictures, bad);
    return bad == 0 ? 0 : 1;
}
