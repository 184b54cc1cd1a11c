#include "merge/row_split.h"

#include <system_error>
#include <thread>

namespace lumo {

void splitRows(int rows, const std::function<void(int begin, int end)>& work) {
    constexpr int kMinRowsToSplit = 64;
    if (rows < kMinRowsToSplit) {
        work(0, rows);
        return;
    }
    const int middle = rows / 2;
    std::thread helper;
    try {
        helper = std::thread(work, middle, rows);
    } catch (const std::system_error&) {
        work(0, rows);  // no second thread to be had: do it alone
        return;
    }
    work(0, middle);
    helper.join();
}

}  // namespace lumo
