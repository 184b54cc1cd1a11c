/*
 * Turns a page offset into the library indices of the thumbnails shown, keeping the offset between
 * zero and the last full page.
 */
#include "merge/strip_paging.h"

#include <algorithm>

namespace lumo {

StripPaging::StripPaging(int count, int pageSize, int first)
    : count_(std::max(count, 0)), page_(std::max(pageSize, 1)), first_(0) {
    first_ = clampFirst(first);
}

int StripPaging::clampFirst(int first) const {
    return std::clamp(first, 0, std::max(count_ - page_, 0));
}

std::vector<int> StripPaging::visibleIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < page_; ++i) {
        // With count 10, page 4 and first 2 this gives 7, 6, 5, 4; with fewer pictures than a page
        // the loop stops after index 0.
        const int index = count_ - 1 - first_ - i;
        if (index < 0) {
            break;
        }
        indices.push_back(index);
    }
    return indices;
}

}  // namespace lumo
