#pragma once

// Paging of the merge dialog's thumbnail strip. The library lists pictures newest first; the
// strip shows them oldest at the left, page offset F counting from the oldest.

#include <vector>

namespace lumo {

class StripPaging {
public:
    // count pictures, pageSize per page (at least 1), first the page offset.
    StripPaging(int count, int pageSize, int first);

    int first() const { return first_; }
    bool canGoBack() const { return first_ > 0; }
    bool canGoOn() const { return first_ + page_ < count_; }

    void previousPage() { first_ = clampFirst(first_ - page_); }
    void previousOne() { first_ = clampFirst(first_ - 1); }
    void nextOne() { first_ = clampFirst(first_ + 1); }
    void nextPage() { first_ = clampFirst(first_ + page_); }
    // The newest page, also when there are fewer pictures than a page.
    void showNewest() { first_ = clampFirst(count_ - page_); }

    // The library indices (newest first) shown from the left.
    std::vector<int> visibleIndices() const;

private:
    int clampFirst(int first) const;

    int count_;
    int page_;
    int first_;
};

}  // namespace lumo
