// The camera library's share of a live frame. The simulated driver's own rendering of a live
// frame (GB_GetMallocSize + GB_OnShutter straight into a buffer) is the reference; a live
// CaptureImage with the focus evaluation on adds the library's work on top. Both run on a
// virtual clock, so neither the driver's pacing nor the fixed 1 ms settle wait of a live frame
// counts: what remains is CPU time. The simulator draws its cheap coordinate scene, so the
// library's share is not lost in the noise of the specimen rendering. The focus measure of an 80 x
// 80 block is timed on its own against one plain pass over the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/virtual_clock.h"
#include "camera/frame_image.h"
#include "camera/kro_ctrl2.h"
#include "camera/sharpness.h"
#include "senslink/senslink.h"
#include "senslink/sim_control.h"

namespace {

using lumo::BitmapRowLength;

void UseCoordinateScene() {
    lumo::sim::reset();
    lumo::sim::Settings settings;
    settings.scene = lumo::sim::Scene::Coordinates;
    lumo::sim::configure(settings);
}

std::vector<std::uint8_t> LiveBuffer() {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(BitmapRowLength(686)) * 512);
}

std::vector<std::uint8_t> NoiseBlock(int side) {
    std::mt19937 random(3);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(side) * side * 3);
    for (auto& b : block) {
        b = static_cast<std::uint8_t>(random());
    }
    return block;
}

void BM_SimulatorLiveFrame(benchmark::State& state) {
    lumo::VirtualClock clock;
    lumo::ScopedClock scoped(clock);
    UseCoordinateScene();
    lumo::CKroCtrl2 camera;
    camera.SetCameraPower(1, 0);
    camera.SetLiveMode(1);
    auto buffer = LiveBuffer();
    for (auto _ : state) {
        lumo::CTrueImage2 image;
        GB_GetMallocSize(image.frame(), lumo::RectL{}, &camera.Record());
        image.lendPixels(buffer.data());
        benchmark::DoNotOptimize(GB_OnShutter(image.frame(), lumo::RectL{}, 0, &camera.Record()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SimulatorLiveFrame)->Unit(benchmark::kMicrosecond);

void BM_CaptureImageLiveWithFocus(benchmark::State& state) {
    lumo::VirtualClock clock;
    lumo::ScopedClock scoped(clock);
    UseCoordinateScene();
    lumo::CKroCtrl2 camera;
    camera.SetCameraPower(1, 0);
    camera.SetLiveMode(1);
    camera.SetAnalyzeMode(1);
    lumo::RectL focus{303, 216, 383, 296};
    camera.SetFocusRect(focus);
    auto buffer = LiveBuffer();
    for (auto _ : state) {
        if (camera.CaptureImage(buffer.data(), 1, 0, buffer.size()) != 1) {
            state.SkipWithError("live capture failed");
            break;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CaptureImageLiveWithFocus)->Unit(benchmark::kMicrosecond);

void BM_PlainPassOverBlock80(benchmark::State& state) {
    const auto block = NoiseBlock(80);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (std::uint8_t b : block) {
            sum += b;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainPassOverBlock80)->Unit(benchmark::kMicrosecond);

// Three channels, as one focus evaluation does.
void BM_FocusMeasureBlock80(benchmark::State& state) {
    const auto block = NoiseBlock(80);
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            benchmark::DoNotOptimize(lumo::SharpnessMeasure(block.data(), 80, 80, 240, c));
        }
    }
}
BENCHMARK(BM_FocusMeasureBlock80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
