#pragma once

#include <cstdint>
#include <vector>

#include "imaging/image.h"

namespace lumo {

// The two 3 x 3 noise filters, applied per channel in place. Pixels past the picture's edge
// repeat the edge pixels. The filters keep two rows of scratch between calls, so filtering
// pictures of one size allocates nothing after the first.
class NoiseFilters {
public:
    enum class Kind { Median, Mean };

    // False (nothing changed) for a null picture or when scratch memory cannot be had.
    bool apply(Image& picture, Kind kind);

private:
    std::vector<std::uint8_t> scratch_;
};

}  // namespace lumo
