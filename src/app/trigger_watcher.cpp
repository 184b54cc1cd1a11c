/*
 * Polls the trigger input on a worker thread about every 100 ms and posts the fired call to the
 * owner's thread through the hooks. Stop asks the worker to end and joins it.
 */
#include "app/trigger_watcher.h"

#include <chrono>
#include <thread>

namespace lumo {

bool TriggerWatcher::Start() {
    return worker_.start([this](WorkerThread& self) {
        using namespace std::chrono_literals;
        while (!self.stopRequested()) {
            if (hooks_.read()) {
                hooks_.post([this] { hooks_.fired(); });
            }
            // Ten 10 ms sleeps instead of one 100 ms sleep let a stop request end the loop within
            // about 10 ms.
            for (int i = 0; i < 10 && !self.stopRequested(); ++i) {
                std::this_thread::sleep_for(10ms);
            }
        }
    });
}

void TriggerWatcher::Stop() {
    worker_.requestStop();
    worker_.join();
}

}  // namespace lumo
