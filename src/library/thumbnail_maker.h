#pragma once

// Makes the missing thumbnails of an image folder on a worker thread. The worker reads the
// pictures and writes thumbnail files only: it touches neither the path list nor the document
// (the capture texts of the current picture stay as they are); each finished thumbnail is
// announced through a callback that runs on the worker thread.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

    // The pictures (.jpg .jpeg .bmp .tif .tiff .jp2, any case) of a folder that have no
    // thumbnail, newest first.
    static std::vector<std::string> MissingThumbnails(const std::string& imageFolder);

    // Thumbnail size of a picture: the integer factor width / 100 (height / 80 for upright
    // pictures); {0, 0} when the factor is below 1 (the picture is small enough as it is).
    static void ThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight);

    // Makes one picture's thumbnail: reduced decode, area-averaged scale, the picture's capture
    // texts (or "[][WxH]" when it has none), written atomically into <folder>/s with the
    // picture's file times.
    static Outcome MakeOne(const std::string& imagePath);

private:
    void Run(std::string imageFolder);

    MadeCallback m_onMade;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::mutex m_control;  // serialises Start and Stop
};

}  // namespace lumo
