// Reducing a Fine picture (4116 x 3072) to 75, 50 and 25 % as saving reduced does, against
// `vips resize` with its linear kernel on the same pixels when that tool is installed.
// Counter x_vips = our time / vips's whole run on its own uncompressed format (a memory-mapped
// load, the resize on its threads, the write). Without vips the comparison is skipped and the
// run says so.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "imaging/resample.h"
#include "outside_tool.h"

namespace {

const lumo::Image& fineShot() {
    static const lumo::Image image = [] {
        lumo::Image p = lumo::Image::create(4116, 3072, lumo::PixelFormat::BGR24);
        for (int y = 0; y < p.height(); ++y) {
            std::uint8_t* row = p.row(y);
            for (int i = 0; i < p.width() * 3; ++i) {
                row[i] = static_cast<std::uint8_t>((i * 31 + y * 17 + (i * y) % 97) & 0xff);
            }
        }
        return p;
    }();
    return image;
}

struct VipsTimes {
    double resize[3] = {0, 0, 0};
};

const VipsTimes& vipsTimes() {
    static const VipsTimes times = [] {
        VipsTimes t;
        const bench::VipsInput vips(fineShot(), "resize");
        if (!vips.ready) {
            return t;
        }
        const char* factors[] = {"0.75", "0.5", "0.25"};
        for (int i = 0; i < 3; ++i) {
            t.resize[i] =
                bench::bestCommandSeconds("vips resize '" + vips.input + "' '" + vips.output +
                                          "' " + factors[i] + " --kernel linear");
        }
        return t;
    }();
    return times;
}

void BM_ResizeFine(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const int percent = index == 0 ? 75 : index == 1 ? 50 : 25;
    const lumo::Image& source = fineShot();
    const VipsTimes& vips = vipsTimes();
    double best = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const lumo::Image out = lumo::resizeImage(source, lumo::scaledSide(source.width(), percent),
                                                  lumo::scaledSide(source.height(), percent));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.bits());
        best = best == 0 ? seconds : std::min(best, seconds);
    }
    state.counters["percent"] = percent;
    if (vips.resize[index] > 0) {
        state.counters["x_vips"] = best / vips.resize[index];
    } else {
        state.SetLabel("vips not installed: no comparison");
    }
}
BENCHMARK(BM_ResizeFine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
