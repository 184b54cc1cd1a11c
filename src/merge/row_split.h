#pragma once

// Runs a row loop on two threads, each over its own half of the rows. Merging is memory bound;
// two threads fill the memory bus of the machines it runs on without starving the UI.

#include <functional>

namespace lumo {

// work(begin, end) is called for [0, rows) split in two; alone when the rows are few or no
// second thread can be started. Returns after both halves are done.
void splitRows(int rows, const std::function<void(int begin, int end)>& work);

}  // namespace lumo
