/*
 * Loads one merge source on a background thread and hands the result to a callback. busy_ refuses
 * a second start while a load runs, and the previous thread is joined before a new one starts and
 * again in the destructor.
 */
#include "merge/source_loader.h"

#include <new>
#include <system_error>
#include <utility>

#include "imaging/image_file.h"

namespace lumo {

SourceLoader::~SourceLoader() {
    join();
}

bool SourceLoader::start(std::string path, std::function<void(MergeSource)> done) {
    if (busy_.load()) {
        return false;
    }
    join();
    busy_.store(true);
    try {
        thread_ = std::thread([this, path = std::move(path), done = std::move(done)] {
            MergeSource loaded;
            try {
                loaded = loadMergeSource(path);
            } catch (const std::bad_alloc&) {
                // Nothing may leave the thread; a picture too large for memory is a read error.
                loaded.image = Image();
                loaded.error =
                    "Cannot read " + path + ": " + codecStatusText(CodecStatus::OutOfMemory) + ".";
            }
            done(std::move(loaded));
            // busy_ is cleared only after done returns, so start stays refused while the callback
            // runs.
            busy_.store(false);
        });
    } catch (const std::system_error&) {
        busy_.store(false);
        return false;
    }
    return true;
}

void SourceLoader::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace lumo
