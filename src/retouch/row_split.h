#pragma once

#include <system_error>
#include <thread>

namespace lumo {

// Runs rows(begin, end) over 0..height, the lower half on a second thread when the picture is
// large enough to pay for starting one (full-size pictures are; the preview is not, so a trial
// never waits for a thread to start on a busy machine). Without a second thread the caller
// does it all.
template <class Rows>
void splitRows(int height, long long pixels, Rows&& rows) {
    constexpr long long kWorthASecondThread = 1024 * 1024;
    if (height >= 2 && pixels >= kWorthASecondThread) {
        const int middle = height / 2;
        try {
            std::thread helper([&rows, middle, height] { rows(middle, height); });
            rows(0, middle);
            helper.join();
            return;
        } catch (const std::system_error&) {
        }
    }
    rows(0, height);
}

}  // namespace lumo
