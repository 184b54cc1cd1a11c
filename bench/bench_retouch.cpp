// Retouch edits on a Fine picture (4116 x 3072) against the closest `vips` operation on the
// same pixels, and a slider trial on the 686 x 512 preview (one frame at 60 Hz is 16.7 ms).
// Counter x_vips = our best time / vips's best whole run on its own uncompressed format (a
// memory-mapped load, the operation on its threads, the write). Without vips the comparison
// is skipped and the run says so.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "outside_tool.h"
#include "retouch/retouch_calc.h"

namespace {

lumo::Image makePicture(int width, int height) {
    lumo::Image p = lumo::Image::create(width, height, lumo::PixelFormat::BGR24);
    for (int y = 0; y < p.height(); ++y) {
        std::uint8_t* row = p.row(y);
        for (int i = 0; i < p.width() * 3; ++i) {
            row[i] = static_cast<std::uint8_t>((i * 7 + y * 13 + (i * y) % 31) & 0xFF);
        }
    }
    return p;
}

const lumo::Image& fineShot() {
    static const lumo::Image image = makePicture(4116, 3072);
    return image;
}

struct Edit {
    const char* name;
    const char* vipsArguments;  // after "vips <op> in out"
    std::function<std::int16_t(lumo::Image&)> run;
    bool inPlace;  // works on the picture it is given (timed on a copy made beforehand)
};

const lumo::CKroRetouchCalc kCalc;

const Edit kEdits[] = {
    {"brightness", "linear '%s' '%s' 1 51", [](lumo::Image& p) { return kCalc.Brightness(&p, 51); },
     true},
    {"contrast", "linear '%s' '%s' 0.5 64", [](lumo::Image& p) { return kCalc.Contrast(&p, -50); },
     true},
    {"gamma", "gamma '%s' '%s' --exponent 2", [](lumo::Image& p) { return kCalc.Gamma(&p, 200); },
     true},
    {"sharpen", "sharpen '%s' '%s'", [](lumo::Image& p) { return kCalc.Sharpness(&p, 300); },
     false},
    {"rotate90", "rot '%s' '%s' d90", [](lumo::Image& p) { return kCalc.Rotate(&p, 90); }, false},
    {"resize50", "resize '%s' '%s' 0.5", [](lumo::Image& p) { return kCalc.Resize(&p, 0.5); },
     false},
};
constexpr int kEditCount = static_cast<int>(sizeof kEdits / sizeof kEdits[0]);

const std::vector<double>& vipsTimes() {
    static const std::vector<double> times = [] {
        std::vector<double> t(kEditCount, 0.0);
        const bench::VipsInput vips(fineShot(), "retouch");
        if (!vips.ready) {
            return t;
        }
        for (int i = 0; i < kEditCount; ++i) {
            char arguments[512];
            std::snprintf(arguments, sizeof arguments, kEdits[i].vipsArguments, vips.input.c_str(),
                          vips.output.c_str());
            t[static_cast<std::size_t>(i)] =
                bench::bestCommandSeconds(std::string("vips ") + arguments);
        }
        return t;
    }();
    return times;
}

void BM_RetouchFine(benchmark::State& state) {
    const Edit& edit = kEdits[state.range(0)];
    const double vips = vipsTimes()[static_cast<std::size_t>(state.range(0))];
    double best = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lumo::Image picture = edit.inPlace ? fineShot().clone() : fineShot();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (edit.run(picture) != 0) {
            state.SkipWithError("edit failed");
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(picture.bits());
        best = best == 0 ? seconds : std::min(best, seconds);
    }
    state.SetLabel(edit.name);
    if (vips > 0) {
        state.counters["x_vips"] = best / vips;
    } else {
        state.SetLabel(std::string(edit.name) + ", vips not installed: no comparison");
    }
}
BENCHMARK(BM_RetouchFine)
    ->DenseRange(0, kEditCount - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a slider release costs on the preview: the working picture made again from the
// committed one with every Enhance value set, then the Color values.
void BM_PreviewTrial(benchmark::State& state) {
    const lumo::Image base = makePicture(686, 512);
    for (auto _ : state) {
        lumo::Image w = base.clone();
        kCalc.Brightness(&w, 51);
        kCalc.Contrast(&w, 20);
        kCalc.Gamma(&w, 120);
        kCalc.Sharpness(&w, 400);
        kCalc.Hue(&w, 36);
        kCalc.Saturation(&w, 200);
        kCalc.Intensity(&w, 20);
        kCalc.ColorBalance(&w, 20, -20, 40);
        benchmark::DoNotOptimize(w.bits());
    }
}
BENCHMARK(BM_PreviewTrial)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
