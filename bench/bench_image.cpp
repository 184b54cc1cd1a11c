// Copying a shot-sized picture: clone and crop against a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "imaging/image.h"

namespace {

// Built once on first call and shared by every benchmark, so making the shot stays out of the
// timed loops.
const lumo::Image& fineShot() {
    static const lumo::Image image = lumo::Image::create(4116, 3072, lumo::PixelFormat::BGR24);
    return image;
}

void BM_MemcpyReference(benchmark::State& state) {
    const lumo::Image& source = fineShot();
    std::vector<std::uint8_t> target(source.byteSize());
    for (auto _ : state) {
        // Copies exactly byteSize bytes each pass: the least any full copy of the shot can cost.
        std::memcpy(target.data(), source.bits(), source.byteSize());
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_MemcpyReference);

void BM_Clone(benchmark::State& state) {
    for (auto _ : state) {
        // The clone is a temporary destroyed within each pass, so its teardown is timed too.
        benchmark::DoNotOptimize(fineShot().clone().bits());
    }
}
BENCHMARK(BM_Clone);

void BM_CropHalf(benchmark::State& state) {
    for (auto _ : state) {
        // 2058 x 1536 is half of each side of the 4116 x 3072 shot.
        benchmark::DoNotOptimize(fineShot().crop(1000, 700, 2058, 1536).bits());
    }
}
BENCHMARK(BM_CropHalf);

}  // namespace

BENCHMARK_MAIN();
