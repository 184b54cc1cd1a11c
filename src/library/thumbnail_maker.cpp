/*
 * Finds the pictures of a folder that have no thumbnail and makes those thumbnails on one worker
 * thread, and gives saves the size, encoding and storing of a thumbnail. Start joins any earlier
 * worker, resets the progress counters and launches Run, which lists the missing thumbnails newest
 * first and calls MakeOne for each until m_stop is set. MakeOne decodes the picture reduced,
 * scales it with the area average in shrink, picks capture texts or fallback texts, encodes the
 * result and hands the bytes to Store. Store writes the file atomically and copies the picture's
 * file times onto it. A save uses SaveSize and EncodeForSave, then Store. Start, Stop and Wait all
 * hold m_control while they join.
 */
#include "library/thumbnail_maker.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "imaging/pixel_ops.h"
#include "library/thumbnail_codec.h"
#include "library/thumbnail_name.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

// The extension is everything from the last dot; a dot at position 0 (".jpg" alone) does not
// count. A name is a picture when thumbnailLetterFor gives its extension a letter.
bool isPictureName(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return dot != std::string::npos && dot > 0 &&
           thumbnailLetterFor(std::string_view(name).substr(dot)) != '\0';
}

// Area average: every thumbnail pixel is the mean of the source pixels it covers.
Image shrink(const Image& source, int width, int height) {
    // A null target (create failed) is returned as is; MakeOne checks isNull.
    Image target = Image::create(width, height, source.format());
    if (target.isNull()) {
        return target;
    }
    const int channels = source.bytesPerPixel();
    const int sw = source.width();
    const int sh = source.height();
    // Column boundaries: target column x averages source columns [x0[x], x0[x+1]), and the extra
    // entry makes the last boundary sw. For example, with sw 250 and width 100, column 0 covers
    // 0-1 and column 1 covers 2-4. The 64-bit product keeps x * sw from overflowing.
    std::vector<int> x0(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x) {
        x0[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<std::int64_t>(x) * sw / width);
    }
    // One running sum per channel of each target pixel in the current target row, cleared for each
    // row; each sum is at most 255 times the covered area.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        const int ya = static_cast<int>(static_cast<std::int64_t>(y) * sh / height);
        // The max makes every target row cover at least one source row when the target is taller
        // than the source (sh 50, height 74: row 0 gives 0 * 50 / 74 = 0 and 1 * 50 / 74 = 0, so
        // yb becomes 1). This keeps area from being zero. The same holds for columns in xb.
        const int yb =
            std::max(ya + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * sh / height));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = ya; sy < yb; ++sy) {
            const std::uint8_t* row = source.row(sy);
            for (int x = 0; x < width; ++x) {
                const int xa = x0[static_cast<std::size_t>(x)];
                const int xb = std::max(xa + 1, x0[static_cast<std::size_t>(x) + 1]);
                for (int sx = xa; sx < xb; ++sx) {
                    for (int c = 0; c < channels; ++c) {
                        sums[static_cast<std::size_t>(x) * channels + c] += row[sx * channels + c];
                    }
                }
            }
        }
        std::uint8_t* out = target.row(y);
        for (int x = 0; x < width; ++x) {
            const int xa = x0[static_cast<std::size_t>(x)];
            // The area is found with the same column span as the summing loop, times the rows
            // covered, so every sum is divided by exactly the number of pixels it holds.
            const std::uint32_t area = static_cast<std::uint32_t>(
                (yb - ya) * (std::max(xa + 1, x0[static_cast<std::size_t>(x) + 1]) - xa));
            for (int c = 0; c < channels; ++c) {
                const std::uint32_t sum = sums[static_cast<std::size_t>(x) * channels + c];
                // Adding half the area rounds to the nearest value: sum 5 over area 2 gives 3, not
                // 2.
                out[x * channels + c] = static_cast<std::uint8_t>((sum + area / 2) / area);
            }
        }
    }
    return target;
}

// Exact quotients like 4116 / (4116 / 100.0) must not fall just below the whole number.
int truncated(double value) {
    // The cast truncates toward zero, so 99.999999999 would become 99 without the small offset.
    return static_cast<int>(value + 1e-9);
}

// utimensat takes access time then modification time in that order. Flag 0 follows symlinks. A
// failure of either call gives false, and Store ignores it.
bool copyFileTimes(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) {
        return false;
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, to.c_str(), times, 0) == 0;
}

// The file clock may not be system_clock, so the file time's distance from the file clock's now is
// added to system_clock's now. The two now calls happen at slightly different instants, which can
// shift the result by that gap. The output is local time in the EXIF form "YYYY:MM:DD HH:MM:SS".
std::string exifDate(const fs::file_time_type& time) {
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            time - fs::file_time_type::clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
    return text;
}

}  // namespace

// The callback may be empty; Run checks it before calling.
ThumbnailMaker::ThumbnailMaker(MadeCallback onMade) : m_onMade(std::move(onMade)) {}

// Joining here keeps a running worker from using this object after it is destroyed.
ThumbnailMaker::~ThumbnailMaker() {
    Stop();
}

// The stop flag is raised before the join so a running Run breaks after its current picture. The
// flag and counters are cleared only after the join, because an old worker still running would see
// a cleared stop flag. m_running is set before the thread exists, so IsRunning is true as soon as
// Start returns. The folder is captured by value because the thread outlives the argument.
void ThumbnailMaker::Start(const std::string& imageFolder) {
    std::lock_guard lock(m_control);
    m_stop.store(true);
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_stop.store(false);
    m_done.store(0);
    m_total.store(0);
    m_running.store(true);
    m_worker = std::thread([this, imageFolder] { Run(imageFolder); });
}

// m_stop stays true after the join; only the next Start clears it. m_running is cleared by Run
// itself.
void ThumbnailMaker::Stop() {
    std::lock_guard lock(m_control);
    m_stop.store(true);
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

// Joins without asking the worker to stop. Because m_control is held during the join, a Start or
// Stop from another thread waits for the run to end.
void ThumbnailMaker::Wait() {
    std::lock_guard lock(m_control);
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

// m_total is set only after the folder is listed, so during the listing progress reads 0 of 0. The
// stop flag is checked before each picture, so a stopped run leaves done below total. m_done
// counts each picture whatever its outcome, and the callback runs only for Made, on this thread.
void ThumbnailMaker::Run(std::string imageFolder) {
    const std::vector<std::string> missing = MissingThumbnails(imageFolder);
    m_total.store(static_cast<int>(missing.size()));
    for (const std::string& picture : missing) {
        if (m_stop.load()) {
            break;
        }
        if (MakeOne(picture) == Outcome::Made && m_onMade) {
            m_onMade(picture);
        }
        m_done.fetch_add(1);
    }
    m_running.store(false);
}

// An empty folder name means the current directory. The "s" folder is read once into a
// FolderIndex, so each picture's thumbnail is looked up without case and without asking the file
// system again. A listing error ends the loop and keeps what was found. An unreadable file time
// becomes the default time point, which sorts after real times. Ties in time are ordered by path,
// descending.
std::vector<std::string> ThumbnailMaker::MissingThumbnails(const std::string& imageFolder) {
    const std::string folder = imageFolder.empty() ? std::string(".") : imageFolder;
    const FolderIndex thumbnails(joinPath(folder, "s"));
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (!isPictureName(name) || thumbnails.find(thumbnailNameForImage(name))) {
            continue;
        }
        const auto time = it->last_write_time(entryError);
        found.emplace_back(entryError ? fs::file_time_type() : time, joinPath(folder, name));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& entry : found) {
        paths.push_back(std::move(entry.second));
    }
    return paths;
}

// The factor comes from the longer side; a square picture uses height / 80. 4116x3072 gives factor
// 41 and 100x74. 3072x4116 gives factor 51 and 60x80. The outer max keeps a very thin picture at
// least 1 pixel high: 10000x5 gives factor 100 and 100x1.
void ThumbnailMaker::ThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight) {
    thumbWidth = thumbHeight = 0;
    if (width <= 0 || height <= 0) {
        return;
    }
    // A picture smaller than a thumbnail keeps its size (factor 1).
    const int factor = std::max(1, height < width ? width / 100 : height / 80);
    thumbWidth = std::max(1, width / factor);
    thumbHeight = std::max(1, height / factor);
}

// The existence check and the later write are separate steps. The picture's time is read before
// decoding because the fallback date needs it; an unreadable time fails the picture.
ThumbnailMaker::Outcome ThumbnailMaker::MakeOne(const std::string& imagePath) {
    const std::string thumbnail = thumbnailPathFor(imagePath);
    std::error_code ec;
    if (fs::exists(thumbnail, ec)) {
        return Outcome::Skipped;  // made meanwhile (by a save)
    }
    const auto imageTime = fs::last_write_time(imagePath, ec);
    if (ec) {
        return Outcome::Failed;
    }
    // The reduced decode needs the thumbnail size before it knows the picture's size: ask for
    // enough detail for the largest thumbnail (100 x 80), the area average does the rest.
    ReducedPicture reduced = readReduced(imagePath, 100, 80);
    if (!reduced.ok()) {
        return Outcome::Failed;
    }
    int width = 0;
    int height = 0;
    ThumbnailSize(reduced.fullWidth, reduced.fullHeight, width, height);
    // The size is clamped to the decoded image, so shrink never enlarges a decode that came out
    // smaller than the thumbnail.
    width = std::min(width, reduced.image.width());
    height = std::min(height, reduced.image.height());
    if (width <= 0 || height <= 0) {
        return Outcome::Failed;
    }
    // Equal sizes skip the scaling.
    const Image small = (width == reduced.image.width() && height == reduced.image.height())
                            ? reduced.image
                            : shrink(reduced.image, width, height);
    if (small.isNull()) {
        return Outcome::Failed;
    }
    ExifTexts texts = reduced.texts;
    // Incomplete texts are replaced whole rather than filled in: the mode text from the full size,
    // and both dates from the file's modification time.
    if (!texts.complete) {
        // No capture information: the size alone, and the picture's file time as its date.
        texts = ExifTexts{};
        texts.modeText = FallbackModeText(imageFileTypeFromPath(imagePath), reduced.fullWidth,
                                          reduced.fullHeight);
        texts.dateTimeOriginal = texts.dateTimeDigitized = exifDate(imageTime);
    }
    const auto bytes = encodeThumbnail(small, texts);
    // Not flushed: a thumbnail can always be made again from its picture.
    if (!bytes || !Store(*bytes, thumbnail, imagePath, Durability::RenameOnly)) {
        return Outcome::Failed;
    }
    return Outcome::Made;
}

// Example: 640x48 gives "[][640x 48]" for BMP and JPEG 2000, and "[][640x48]" otherwise. Two ints
// and the brackets fit in 48 bytes.
std::string ThumbnailMaker::FallbackModeText(ImageFileType type, int width, int height) {
    const bool padded = type == ImageFileType::Bmp || type == ImageFileType::Jp2;
    char mode[48];
    std::snprintf(mode, sizeof mode, padded ? "[][%dx%3d]" : "[][%dx%d]", width, height);
    return mode;
}

// Unlike ThumbnailSize, the real-valued factor makes the result exactly 100 wide or 80 high.
// 4116x3072 gives factor 41.16 and 100x74. 3072x4116 gives factor 51.45 and 59x80, where
// ThumbnailSize gives 60x80. Both branches need width over 99, so an upright 50x500 keeps its
// size. A square 100x100 takes the second branch and becomes 80x80.
std::pair<int, int> ThumbnailMaker::SaveSize(int width, int height) {
    if (height < width && width > 99) {
        const double factor = width / 100.0;
        return {truncated(width / factor), truncated(height / factor)};
    }
    if (height >= width && width > 99) {
        const double factor = height / 80.0;
        return {truncated(width / factor), truncated(height / factor)};
    }
    return {width, height};
}

// A zero size fails before any scaling. A null result from shrinkToBgr is reported as out of
// memory.
EncodeResult ThumbnailMaker::EncodeForSave(const Image& picture, int width, int height,
                                           const ExifFields& fields) {
    if (width <= 0 || height <= 0) {
        return encodeFailure(CodecStatus::EncodeFailed, "empty thumbnail");
    }
    const Image small = shrinkToBgr(picture, width, height);
    if (small.isNull()) {
        return encodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    return encodeThumbnail(small, fields);
}

// An error from create_directories is ignored; if the folder is missing, the atomic write fails
// and Store returns false. The times are copied after the write, which would otherwise give the
// file its own times. A failed copy still counts as stored.
bool ThumbnailMaker::Store(std::span<const std::uint8_t> thumbnail,
                           const std::string& thumbnailPath, const std::string& imagePath,
                           Durability durability) {
    std::error_code ec;
    fs::create_directories(std::string(folderOf(thumbnailPath)), ec);
    if (!writeFileAtomically(thumbnailPath, thumbnail, durability).ok()) {
        return false;
    }
    copyFileTimes(imagePath, thumbnailPath);
    return true;
}

}  // namespace lumo
