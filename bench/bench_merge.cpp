// Merging three Fine channels (tinted red, green and blue, then summed into the composite)
// against the memory floor: one plain pass that reads the three channels and writes the
// composite. The ratio of the two in one run is the figure that matters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "base/frame_sizes.h"
#include "base/two_bands.h"
#include "merge/channel_process.h"
#include "merge/composite.h"

namespace {

using lumo::Image;

const Image& greySource(int seed) {
    static Image sources[3];
    Image& image = sources[seed];
    if (image.isNull()) {
        image = Image::create(lumo::kFineWidth, lumo::kFineHeight, lumo::PixelFormat::BGR24);
        std::mt19937 random(static_cast<unsigned>(seed));
        for (int i = 0; i < image.height(); ++i) {
            std::uint8_t* row = image.memRow(i);
            for (int x = 0; x < image.width(); ++x) {
                const auto v = static_cast<std::uint8_t>(random() >> 24);
                row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
            }
        }
    }
    return image;
}

lumo::ChannelSettings tint(int position) {
    lumo::ChannelSettings s;
    s.mode = lumo::MergeMode::MergeChannel;
    s.component = lumo::SourceComponent::R;
    s.colorPosition = position;
    return s;
}

struct Channels {
    Image images[3];
    Channels() {
        const int positions[3] = {5, 85, 165};
        for (int c = 0; c < 3; ++c) {
            lumo::processChannel(greySource(c), tint(positions[c]), images[c]);
        }
    }
};

const Channels& channels() {
    static const Channels made;
    return made;
}

// The floor: read three channels, write one picture (the saturated sum), nothing else; on two
// threads like the merge, so both meet the same memory bus.
void BM_ReadThreeWriteOneFloor(benchmark::State& state) {
    const Channels& c = channels();
    Image out = Image::create(lumo::kFineWidth, lumo::kFineHeight, lumo::PixelFormat::BGR24);
    const std::size_t stride = static_cast<std::size_t>(out.stride());
    for (auto _ : state) {
        lumo::runInTwoBands(out.height(), true, [&](int begin, int end) {
            const std::size_t from = stride * static_cast<std::size_t>(begin);
            const std::size_t to = stride * static_cast<std::size_t>(end);
            const std::uint8_t* a = c.images[0].bits();
            const std::uint8_t* b = c.images[1].bits();
            const std::uint8_t* d = c.images[2].bits();
            std::uint8_t* o = out.bits();
            for (std::size_t i = from; i < to; ++i) {
                o[i] = static_cast<std::uint8_t>(std::min(a[i] + b[i] + d[i], 255));
            }
        });
        benchmark::DoNotOptimize(out.bits());
    }
}
BENCHMARK(BM_ReadThreeWriteOneFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recomposition alone: three channels summed at their shifts.
void BM_RecomposeThreeFine(benchmark::State& state) {
    const Channels& c = channels();
    const lumo::CompositeLayer layers[] = {
        {&c.images[0], 0, 0}, {&c.images[1], 3, -2}, {&c.images[2], -1, 1}};
    Image composite;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumo::recompose(layers, composite).largestSum);
    }
}
BENCHMARK(BM_RecomposeThreeFine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recomposition where sums pass 255 (white and red overlap): the second, scaling pass.
void BM_RecomposeThreeFineScaled(benchmark::State& state) {
    const Channels& c = channels();
    static Image white;
    if (white.isNull()) {
        lumo::processChannel(greySource(0), tint(0), white);
    }
    const lumo::CompositeLayer layers[] = {
        {&white, 0, 0}, {&c.images[0], 0, 0}, {&c.images[1], 0, 0}};
    Image composite;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumo::recompose(layers, composite).largestSum);
    }
}
BENCHMARK(BM_RecomposeThreeFineScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

// One channel's colour step, tone table and gamma (what every slider step costs).
void BM_ProcessOneFineChannel(benchmark::State& state) {
    lumo::ChannelSettings s = tint(25);
    s.contrast = 30;
    s.gamma = 20;
    Image channel;
    for (auto _ : state) {
        lumo::processChannel(greySource(0), s, channel);
        benchmark::DoNotOptimize(channel.bits());
    }
}
BENCHMARK(BM_ProcessOneFineChannel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
