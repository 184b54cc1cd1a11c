// Live pane painting: frames posted to the mailbox and painted offscreen into an image, per
// frame size and pane size, against a bare blit of an already converted frame (the least any
// paint can cost) measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "output/display_view.h"
#include "output/frame_mailbox.h"
#include "output/ui/display_pane.h"

namespace {

using namespace lumo;

Image makeFrame(int w, int h, std::uint8_t seed) {
    Image img = Image::create(w, h, PixelFormat::BGR24);
    for (int y = 0; y < h; ++y) {
        std::memset(img.row(y), static_cast<std::uint8_t>(seed + y), img.stride());
    }
    return img;
}

DisplaySettings liveSettings() {
    DisplaySettings s;
    s.shootWidth = 343;
    s.shootHeight = 256;
    s.aeVisible = true;
    s.aeRect = {229, 171, 457, 341};
    s.focusVisible = true;
    return s;
}

// Arguments: frame width, frame height, pane width, pane height.
void BM_LivePane(benchmark::State& state) {
    const int fw = static_cast<int>(state.range(0)), fh = static_cast<int>(state.range(1));
    const int pw = static_cast<int>(state.range(2)), ph = static_cast<int>(state.range(3));
    DisplayView view(pw < 686);
    view.setRole(pw < 686 ? 3 : 2);
    view.applySettings(liveSettings());
    FrameMailbox mailbox;
    DisplayPane pane(view, mailbox);
    pane.resize(pw, ph);
    QImage target(pw, ph, QImage::Format_RGB32);
    const Image frames[2] = {makeFrame(fw, fh, 1), makeFrame(fw, fh, 2)};
    std::size_t i = 0;
    for (auto _ : state) {
        mailbox.post(frames[i++ & 1]);
        pane.render(&target);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(pane.framesPainted()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(pane.framesPainted()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LivePane)
    ->Args({686, 512, 686, 512})
    ->Args({686, 512, 343, 256})
    ->Args({1372, 1024, 1372, 1024})
    ->Args({1372, 1024, 686, 512})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A producer thread posting at a camera-like rate (third argument, frames per second; 0 for as
// fast as it can) while the UI thread paints without pause: the pane shows the newest frame each
// time and the producer never waits. "fps" counts the frames that reached the screen.
void BM_LivePaneWithProducer(benchmark::State& state) {
    const int fw = static_cast<int>(state.range(0)), fh = static_cast<int>(state.range(1));
    const int rate = static_cast<int>(state.range(2));
    DisplayView view(false);
    view.setRole(2);
    view.applySettings(liveSettings());
    FrameMailbox mailbox;
    DisplayPane pane(view, mailbox);
    pane.resize(fw, fh);
    QImage target(fw, fh, QImage::Format_RGB32);
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        const Image frame = makeFrame(fw, fh, 3);
        auto next = std::chrono::steady_clock::now();
        while (!stop.load(std::memory_order_relaxed)) {
            mailbox.post(frame);
            if (rate > 0) {
                next += std::chrono::microseconds(1000000 / rate);
                std::this_thread::sleep_until(next);
            }
        }
    });
    for (auto _ : state) {
        pane.render(&target);
    }
    stop = true;
    producer.join();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(pane.framesPainted()), benchmark::Counter::kIsRate);
    state.counters["posted"] = benchmark::Counter(static_cast<double>(mailbox.publishedCount()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LivePaneWithProducer)
    ->Args({686, 512, 60})
    ->Args({1372, 1024, 60})
    ->Args({686, 512, 0})
    ->Args({1372, 1024, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Reference: blitting an RGB32 picture of the frame size into the target, nothing else.
void BM_BlitReference(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    QImage source(w, h, QImage::Format_RGB32);
    source.fill(Qt::gray);
    QImage target(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(0, 0, source);
    }
}
BENCHMARK(BM_BlitReference)->Args({686, 512})->Args({1372, 1024})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
