#pragma once

// The thumbnails: every picture has a small JPEG in the "s" folder next to it. A save writes
// its picture's thumbnail with the picture's own capture texts; the thumbnail view makes the
// missing thumbnails of an image folder on a worker thread. That worker reads the pictures and
// writes thumbnail files only: it touches neither the path list nor the document (the capture
// texts of the current picture stay as they are); each finished thumbnail is announced through
// a callback that runs on the worker thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "imaging/codec_result.h"
#include "imaging/exif_block.h"
#include "imaging/image.h"
#include "imaging/image_file_type.h"

namespace lumo {

class ThumbnailMaker {
public:
    enum class Outcome { Made, Skipped, Failed };

    using MadeCallback = std::function<void(const std::string& imagePath)>;

    explicit ThumbnailMaker(MadeCallback onMade = {});
    ~ThumbnailMaker();
    ThumbnailMaker(const ThumbnailMaker&) = delete;
    ThumbnailMaker& operator=(const ThumbnailMaker&) = delete;

    // Starts making the missing thumbnails of `imageFolder`, stopping a run still going.
    void Start(const std::string& imageFolder);
    // Asks the worker to stop after the picture in hand and waits for it.
    void Stop();
    // Waits until the run has finished (tests and benchmarks).
    void Wait();
    bool IsRunning() const { return m_running.load(); }
    // The run's pictures so far (made, skipped or failed) and in all; 0 of 0 before a run.
    struct Progress {
        int done = 0;
        int total = 0;
    };
    Progress CurrentProgress() const { return {m_done.load(), m_total.load()}; }

    // The pictures (.jpg .jpeg .bmp .tif .tiff .jp2, any case) of a folder that have no
    // thumbnail, newest first.
    static std::vector<std::string> MissingThumbnails(const std::string& imageFolder);

    // Thumbnail size of a picture found without one: reduced by the integer factor width / 100
    // (height / 80 for upright pictures); a picture smaller than that keeps its size. {0, 0}
    // for an empty size.
    static void ThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight);

    // Makes one picture's thumbnail: reduced decode, area-averaged scale, the picture's capture
    // texts (or FallbackModeText when it has none), written atomically into <folder>/s with the
    // picture's file times.
    static Outcome MakeOne(const std::string& imagePath);

    // The mode text of a thumbnail made for a picture without capture texts: "[][WxH]", for
    // BMP and JPEG 2000 files with the height right-aligned in three.
    static std::string FallbackModeText(ImageFileType type, int width, int height);

    // Thumbnail size of a picture being saved: wide pictures over 99 pixels become 100 wide,
    // others over 99 pixels wide become 80 high (aspect kept, truncated); narrower pictures
    // keep their size.
    static std::pair<int, int> SaveSize(int width, int height);
    // The thumbnail of a picture being saved: reduced to width x height and encoded with the
    // fields the picture itself carries.
    static EncodeResult EncodeForSave(const Image& picture, int width, int height,
                                      const ExifFields& fields);

    // Writes thumbnail bytes to thumbnailPath (creating its folder) and gives the file the
    // access and modification times of imagePath. False when nothing could be written.
    static bool Store(std::span<const std::uint8_t> thumbnail, const std::string& thumbnailPath,
                      const std::string& imagePath, Durability durability);

private:
    void Run(std::string imageFolder);

    MadeCallback m_onMade;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_done{0};
    std::atomic<int> m_total{0};
    std::mutex m_control;  // serialises Start and Stop
};

}  // namespace lumo
