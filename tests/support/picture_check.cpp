// lumo_picture_check FOLDER: exit 0 when FOLDER holds whole pictures and nothing else, else
// names what is wrong. Every file of FOLDER must decode whole with the program's own decoders;
// FOLDER/s may hold only whole thumbnails of those pictures (a picture may lack its thumbnail:
// it is written after the picture, and the thumbnail view makes missing ones). Where the folder
// takes no unnamed files, the atomic writer's dot-file of an interrupted save is expected too.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/temporary_files.h"
#include "imaging/image_file.h"
#include "library/thumbnail_name.h"

namespace {

namespace fs = std::filesystem;

bool takesUnnamedFiles(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

struct Tally {
    bool unnamed = true;
    int pictures = 0;
    int thumbnails = 0;
    int leftDotFiles = 0;
    int bad = 0;

    void wrong(const fs::path& path, const std::string& why) {
        std::printf("%s: %s\n", path.c_str(), why.c_str());
        ++bad;
    }
    // True for an entry that is allowed without being a picture.
    bool expectedDotFile(const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        if (!unnamed && entry.is_regular_file() && lumo::isPictureTemporaryName(name)) {
            ++leftDotFiles;
            return true;
        }
        return false;
    }
    bool whole(const fs::directory_entry& entry) {
        if (!entry.is_regular_file() || entry.is_symlink()) {
            wrong(entry.path(), "not a regular file");
            return false;
        }
        if (entry.path().filename().string().front() == '.') {
            wrong(entry.path(), "hidden file");
            return false;
        }
        const lumo::DecodeResult decoded = lumo::loadImageFile(entry.path().string());
        if (!decoded.ok() || decoded.image.isNull()) {
            wrong(entry.path(), "does not decode whole: " + decoded.message);
            return false;
        }
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    Tally tally;
    tally.unnamed = takesUnnamedFiles(folder);
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename() == "s" && entry.is_directory() && !entry.is_symlink()) {
            continue;
        }
        if (!tally.expectedDotFile(entry) && tally.whole(entry)) {
            ++tally.pictures;
        }
    }
    if (ec) {
        std::printf("cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    const lumo::FolderIndex pictures(folder.string());
    std::error_code ignored;  // no thumbnail folder: no thumbnails
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "s", ignored)) {
        if (tally.expectedDotFile(entry) || !tally.whole(entry)) {
            continue;
        }
        if (!lumo::imageForThumbnail(entry.path().string(), &pictures)) {
            tally.wrong(entry.path(), "thumbnail without its picture");
            continue;
        }
        ++tally.thumbnails;
    }
    std::printf(
        "%d pictures and %d thumbnails whole, %d dot-files of interrupted saves, %d wrong\n",
        tally.pictures, tally.thumbnails, tally.leftDotFiles, tally.bad);
    return tally.bad == 0 ? 0 : 1;
}
