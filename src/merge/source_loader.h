#pragma once

// Reads merge sources on a worker thread, so a large or slow picture never stalls the dialog.
// One read at a time: the owner hears of the end through `done` (run on the worker, usually
// posting the result to the UI thread) and joins when that arrives.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "merge/merge_source.h"

namespace lumo {

class SourceLoader {
public:
    SourceLoader() = default;
    // Waits for a read still running: decoders cannot be interrupted, and `done` may refer to
    // the owner.
    ~SourceLoader();
    SourceLoader(const SourceLoader&) = delete;
    SourceLoader& operator=(const SourceLoader&) = delete;

    // Starts reading `path`; `done` gets the result on the worker. False while a read runs.
    bool start(std::string path, std::function<void(MergeSource)> done);
    // True from start until `done` has returned.
    bool isBusy() const { return busy_.load(); }
    void join();

private:
    std::thread thread_;
    std::atomic<bool> busy_{false};
};

}  // namespace lumo
