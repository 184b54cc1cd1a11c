// Shading and colour on a Fine shot and on live frames, against a plain memcpy of the same
// picture measured in the same run (compare the times as ratios).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "imaging/image.h"
#include "process/focus_rect.h"
#include "process/profile_curves.h"
#include "process/rgb_tables.h"
#include "process/shading_correction.h"
#include "process/shading_tables.h"

namespace {

using namespace lumo;

Image makePicture(int width, int height) {
    Image picture = Image::create(width, height, PixelFormat::BGR24);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < picture.byteSize(); i += 4) {
        const auto word = random();
        std::memcpy(picture.bits() + i, &word, std::min<std::size_t>(4, picture.byteSize() - i));
    }
    return picture;
}

Image& fineShot() {
    static Image picture = makePicture(4116, 3072);
    return picture;
}

// A live frame like a specimen: smooth shading with a little sensor noise, so neighbouring
// profile values differ by a few levels.
Image& liveFrame() {
    static Image picture = [] {
        Image frame = Image::create(686, 512, PixelFormat::BGR24);
        std::mt19937 random(9);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 686; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const double wave = std::sin(x * 0.02 + c) * std::cos(y * 0.015 - c);
                    frame.row(y)[3 * x + c] =
                        static_cast<std::uint8_t>(120 + 90 * wave + random() % 7);
                }
            }
        }
        return frame;
    }();
    return picture;
}

// Raw sensor noise on the profile row: the worst case for the curves.
Image& noisyLiveFrame() {
    static Image picture = makePicture(686, 512);
    return picture;
}

const ShadingTables& tables() {
    static ShadingTables built;
    if (!built.exist()) {
        built.rebuild(60, false, 0);
    }
    return built;
}

void memcpyReference(benchmark::State& state, const Image& source) {
    std::vector<std::uint8_t> target(source.byteSize());
    for (auto _ : state) {
        std::memcpy(target.data(), source.bits(), source.byteSize());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.byteSize()));
}

void BM_FineMemcpy(benchmark::State& state) {
    memcpyReference(state, fineShot());
}
BENCHMARK(BM_FineMemcpy)->Unit(benchmark::kMillisecond);

void BM_FineShading(benchmark::State& state) {
    Image& picture = fineShot();
    ShadingRequest shot;
    shot.live = false;
    shot.fineMode = true;
    shot.shotWidth = 4116;
    shot.shotHeight = 3072;
    const FramePlacement at = ShadingPlacement(shot, false);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CorrectShading(picture, tables().data(ShadingTableKind::Full), 4116, 3072, at, threads);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.byteSize()));
}
BENCHMARK(BM_FineShading)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FineColour(benchmark::State& state) {
    Image& picture = fineShot();
    RgbTables rgb;
    rgb.setFromSettings(3, -2, 0);
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        rgb.apply(picture, threads);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.byteSize()));
}
BENCHMARK(BM_FineColour)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ShadingTableRebuild(benchmark::State& state) {
    ShadingTables rebuilt;
    for (auto _ : state) {
        rebuilt.rebuild(60, false, 0);
        benchmark::DoNotOptimize(rebuilt.data(ShadingTableKind::Full));
    }
}
BENCHMARK(BM_ShadingTableRebuild)->Unit(benchmark::kMillisecond);

void BM_LiveMemcpy(benchmark::State& state) {
    memcpyReference(state, liveFrame());
}
BENCHMARK(BM_LiveMemcpy)->Unit(benchmark::kMicrosecond);

// One live pass as the live route runs it: the camera's frame is copied into the live
// buffer, then shading and colour (one sweep, as the route joins them), the focus rectangle and
// the profile curves. The copy starts
// every pass from the same frame (curves drawn in one pass would change the next).
void BM_LivePass(benchmark::State& state) {
    const Image& camera = liveFrame();
    Image frame = camera.clone();
    RgbTables rgb;
    rgb.setFromSettings(3, -2, 0);
    ProfileCurves curves;
    const FramePlacement at = ShadingPlacement(ShadingRequest{}, false);
    for (auto _ : state) {
        std::memcpy(frame.bits(), camera.bits(), frame.byteSize());
        CorrectShadingAndColour(frame, tables().data(ShadingTableKind::Live), 686, 512, at, rgb, 1,
                                tables().split(ShadingTableKind::Live));
        benchmark::DoNotOptimize(FocusRectangle({320, 256}, 0, false));
        curves.draw(frame, 256, 1);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.byteSize()));
}
BENCHMARK(BM_LivePass)->Unit(benchmark::kMicrosecond);

void BM_LiveShading(benchmark::State& state) {
    Image frame = liveFrame().clone();
    const FramePlacement at = ShadingPlacement(ShadingRequest{}, false);
    for (auto _ : state) {
        CorrectShading(frame, tables().data(ShadingTableKind::Live), 686, 512, at, 1,
                       tables().split(ShadingTableKind::Live));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiveShading)->Unit(benchmark::kMicrosecond);

// Shading and colour in one sweep, as the live route runs them.
void BM_LiveShadingColour(benchmark::State& state) {
    Image frame = liveFrame().clone();
    RgbTables rgb;
    rgb.setFromSettings(3, -2, 0);
    const FramePlacement at = ShadingPlacement(ShadingRequest{}, false);
    for (auto _ : state) {
        CorrectShadingAndColour(frame, tables().data(ShadingTableKind::Live), 686, 512, at, rgb, 1,
                                tables().split(ShadingTableKind::Live));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiveShadingColour)->Unit(benchmark::kMicrosecond);

void BM_LiveColour(benchmark::State& state) {
    Image frame = liveFrame().clone();
    RgbTables rgb;
    rgb.setFromSettings(3, -2, 0);
    for (auto _ : state) {
        rgb.apply(frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiveColour)->Unit(benchmark::kMicrosecond);

void BM_LiveProfile(benchmark::State& state) {
    const Image& camera = state.range(0) == 0 ? liveFrame() : noisyLiveFrame();
    Image frame = camera.clone();
    ProfileCurves curves;
    for (auto _ : state) {
        // The row as the camera gave it; the curves of one pass may cross it.
        std::memcpy(frame.row(256), camera.row(256), static_cast<std::size_t>(frame.stride()));
        curves.draw(frame, 256, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LiveProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
