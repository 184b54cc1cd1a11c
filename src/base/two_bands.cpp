/*
 * Splits [0, count) at count / 2: a new thread runs the upper half while the caller runs the
 * lower. When split is off, count is below 2 or no thread starts, body(0, count) runs once.
 */
#include "base/two_bands.h"

#include <system_error>
#include <thread>

namespace lumo {

void runInTwoBands(int count, bool split, const std::function<void(int begin, int end)>& body) {
    if (count <= 0) {
        return;
    }
    if (!split || count < 2) {
        body(0, count);
        return;
    }
    const int half = count / 2;
    std::thread second;
    try {
        second = std::thread([&body, half, count] { body(half, count); });
    } catch (const std::system_error&) {
        body(0, count);
        return;
    }
    body(0, half);
    second.join();
}

}  // namespace lumo
