#pragma once

// What the simulated camera looks at. Every scene is defined in the coordinates of the fine
// frame (kFineWidth x kFineHeight) and rendered at the scale of a mode, so live, quick and fine
// frames show the same picture at 1/6, 1/3 and 1/1.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/frame_sizes.h"
#include "senslink/radiance.h"

namespace lumo::sim {

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Renders sensor pixels [left, right) x [top, bottom) of a mode whose pixels span `scale`
    // fine pixels each into `out` (`stride` elements per row).
    virtual void render(int scale, int left, int top, int right, int bottom, std::uint16_t* out,
                        std::ptrdiff_t stride) const = 0;
};

std::unique_ptr<SceneSource> makeSpecimen(std::uint32_t seed);
std::unique_ptr<SceneSource> makeFlat(double level);
std::unique_ptr<SceneSource> makeGradient();

// Renders the region into `out` (reset to it) in bands of rows on up to `threads` threads.
// `cancelled` is asked between bands; `bandsDone`, when given, counts finished bands out of
// the returned band count. Returns false when cancelled.
struct RegionJob {
    int scale = 1;
    int left = 0, top = 0, right = 0, bottom = 0;
    int threads = 1;
    std::function<bool()> cancelled;
    std::function<void(int done, int total)> progress;  // called on the calling thread
};
bool renderRegion(const SceneSource& scene, const RegionJob& job, RadianceBuffer& out);

}  // namespace lumo::sim
