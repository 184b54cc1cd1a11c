/*
 * Reads the current local time through the reentrant localtime_r.
 */
#include "output/local_time.h"

namespace lumo {

std::tm currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace lumo
