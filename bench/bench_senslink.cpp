// Rendering cost of the simulated camera's frames on a virtual clock (no pacing sleeps):
// live, quick and fine frames of the slide against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "base/virtual_clock.h"
#include "senslink/senslink.h"
#include "senslink/sim_control.h"

namespace {

// Installs the virtual clock before the simulator is reset and the camera powered, so setup and
// every shot read that clock instead of sleeping.
struct Camera {
    lumo::VirtualClock clock;
    lumo::CameraRecord record{};
    Camera() {
        lumo::installClock(&clock);
        lumo::sim::reset();
        record.Exposure = 1335;
        record.ModeWord = 0x1800;
        record.Gamma = 0.45;
        record.CoolingA = record.CoolingB = 1;
        GB_CheckCameraPower(&record);
    }
    // The clock is a member, so it is uninstalled when this object ends.
    ~Camera() { lumo::installClock(nullptr); }
};

struct Frame {
    lumo::SenslinkBitmapHeader header{};
    lumo::SenslinkFrame frame;
    std::vector<std::uint8_t> pixels;
    // OperationMode is set before GB_GetMallocSize so that the frame is sized for that mode.
    // header and pixels point into this object's own members, so a Frame must stay in place while
    // its frame is used.
    Frame(lumo::CameraRecord& record, std::uint32_t mode, std::uint32_t captureMode) {
        record.OperationMode = mode;
        frame.header = &header;
        frame.captureMode = captureMode;
        GB_GetMallocSize(&frame, {}, &record);
        pixels.resize(static_cast<std::size_t>(frame.bytesPerLine) * frame.height);
        frame.pixels = pixels.data();
    }
};

void shoot(benchmark::State& state, std::uint32_t mode, std::uint32_t captureMode, double focus) {
    Camera cam;
    lumo::sim::setFocusPosition(focus);
    Frame f(cam.record, mode, captureMode);
    GB_OnShutter(&f.frame, {}, 0, &cam.record);  // builds the scene tables once
    for (auto _ : state) {
        if (GB_OnShutter(&f.frame, {}, 0, &cam.record) != 1) {
            state.SkipWithError("shot failed");
        }
        benchmark::DoNotOptimize(f.pixels.data());
    }
    // Counts the whole frame buffer for each shot, the same measure copy() reports, so the
    // throughput columns compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.pixels.size()));
}

void copy(benchmark::State& state, int width, int height) {
    // Rows of 24-bit pixels are padded to 4 bytes: width 686 gives (16464+31)/32*4 = 2060 bytes a
    // row, or 1,054,720 bytes for 512 rows.
    const std::size_t n = static_cast<std::size_t>(((24 * width + 31) / 32) * 4) * height;
    std::vector<std::uint8_t> a(n, 1), b(n);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void BM_MemcpyLiveReference(benchmark::State& s) {
    copy(s, 686, 512);
}
void BM_LiveFrame(benchmark::State& s) {
    shoot(s, 1, 0, 0.0);
}
void BM_LiveFrameDefocused(benchmark::State& s) {
    // The same live frame with the simulator's focus position at 8.0 instead of 0.0.
    shoot(s, 1, 0, 8.0);
}
void BM_MemcpyQuickReference(benchmark::State& s) {
    copy(s, 1372, 1024);
}
void BM_QuickFrame(benchmark::State& s) {
    shoot(s, 2, 0, 0.0);
}
void BM_MemcpyFineReference(benchmark::State& s) {
    copy(s, 4116, 3072);
}
// A fine still: the slide rendered at full resolution and read out; CPU time of all threads.
void BM_FineStill(benchmark::State& s) {
    shoot(s, 5, 10, 0.0);
}

BENCHMARK(BM_MemcpyLiveReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveFrameDefocused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyQuickReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFineReference)->Unit(benchmark::kMillisecond);
// Three fixed iterations bound the full-resolution run. The report shows wall time and the CPU
// time of the whole process.
BENCHMARK(BM_FineStill)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
