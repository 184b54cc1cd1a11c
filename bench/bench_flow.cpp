// One pass of the live route at 686 x 512, from a frame the camera has ready up to the display
// hand-off (the newest-frame mailbox), against one memcpy of the frame measured in the same
// run. The pass counter "allocs" counts heap allocations per pass and must stay 0.
// BM_LiveRoutePass is the bare route (camera input and display); BM_LiveRouteWithProcesses adds
// the live shading correction and colour tables, run in place through component wrappers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "camera/kro_ctrl2.h"
#include "flow/buffer_control.h"
#include "flow/ccd_input.h"
#include "flow/flow_control.h"
#include "flow/flow_document.h"
#include "output/frame_mailbox.h"
#include "process/rgb_tables.h"
#include "process/shading_correction.h"
#include "process/shading_tables.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Counting replacement of the global allocator (GCC cannot see that new and delete below pair
// with malloc and free).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace lumo {
namespace {

constexpr int kWidth = 686;
constexpr int kHeight = 512;

class BenchDocument : public FlowDocument, public CameraInputDocument {
public:
    CKroCtrl2 camera;
    int liveGrab = 0;
    // Flow side.
    RouteSettings settings;
    RouteSettings GetRouteSettings() const override { return settings; }
    int GetLiveWindowLeft() const override { return 1; }
    bool IsDir90() const override { return false; }
    void GetLiveSize(int& w, int& h) const override { w = kWidth, h = kHeight; }
    void GetShotSize(int& w, int& h) const override { w = kWidth, h = kHeight; }
    bool IsTimeLapseRunning() const override { return false; }
    int GetFullSizeFlag() const override { return 0; }
    void SetFullSizeFlag(int) override {}
    int GetImageState() const override { return 0; }
    void SetImageState(int) override {}
    void SetLiveGrab(int grab) override { liveGrab = grab; }
    void SetLastResult(int) override {}
    void Abort(int) override {}
    void SetPendingError(int, int) override {}
    void ClearPendingError() override {}
    int GetProgressPercent(int, int) const override { return 0; }
    void ClearWhiteBalanceRect() override {}
    // Camera input side.
    CKroCtrl2& Camera() override { return camera; }
    int GetLiveGrab() const override { return liveGrab; }
    int GetHighResolutionLive() const override { return 0; }
    int GetDir90() const override { return 0; }
    RectL GetLiveRect() const override { return {0, 0, kWidth, kHeight}; }
    RectL GetCaptureRect() const override { return {0, 0, kWidth, kHeight}; }
    RectL GetCropRect() const override { return {0, 0, kWidth, kHeight}; }
    RectL GetWhiteBalanceRect() const override { return {}; }
    int GetStillMode() const override { return 0; }
    int GetShootBufferSize() const override { return 14; }
    int GetShadingOption() const override { return 0; }
    int GetRGBOption() const override { return 0; }
    int GetAbort() const override { return 0; }
    void RecordCaptureInfo() override {}
    void SetImageSize(int, int) override {}
};

// The camera has its frame ready in the live frame buffer: the capture call returns at once.
class ReadyCameraInput : public CKroCCDInput {
protected:
    std::uint32_t CaptureFrame(void*, int, int, std::size_t) override { return 1; }
};

// The live display's hand-off: the frame goes into the newest-frame mailbox.
class MailboxDisplay : public CKroImageOutput {
public:
    int Execute(short buffer) override {
        const Image frame = TakeBuffer(buffer);
        const bool posted = mailbox.post(frame);
        GiveBackBuffer(buffer, frame);
        benchmark::DoNotOptimize(posted);
        return frame.isNull() ? 0 : 1;
    }
    FrameMailbox mailbox;
};

// The live shading correction as a process component.
class ShadingStep : public CKroItoIProcess {
public:
    ShadingStep() { tables.rebuild(60, false, 0); }
    int Execute(short source, short destination) override {
        Image picture = TakeBuffer(source);
        const FramePlacement whole{0, 0, kWidth, kHeight};
        const bool done =
            CorrectShading(picture, tables.data(ShadingTableKind::Live), kWidth, kHeight, whole);
        GiveBackBuffer(destination, picture);
        return done ? 1 : 0;
    }
    ShadingTables tables;
};

// The colour process's level tables as a process component.
class ColourStep : public CKroItoIProcess {
public:
    ColourStep() { tables.setIndices(12, 5, 3); }
    int Execute(short source, short destination) override {
        Image picture = TakeBuffer(source);
        const bool done = tables.apply(picture);
        GiveBackBuffer(destination, picture);
        return done ? 1 : 0;
    }
    RgbTables tables;
};

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<std::uint8_t> source(CKroCCDInput::kLiveFrameLength, 7);
    std::vector<std::uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(source.size()));
}
BENCHMARK(BM_FrameMemcpy);

void RunLiveBench(benchmark::State& state, bool withShading, bool withColour) {
    BenchDocument doc;
    CKroBufferControl table;
    ReadyCameraInput camera;
    ShadingStep shading;
    ColourStep colour;
    MailboxDisplay display;
    CKroFlowControl flow;
    camera.SetBufferControl(&table);
    camera.AttachCameraDocument(&doc);
    shading.SetBufferControl(&table);
    colour.SetBufferControl(&table);
    display.SetBufferControl(&table);
    flow.SetBufferControl(&table);
    flow.AttachDocument(&doc);
    flow.SetInput(0, &camera);
    flow.SetProcess(105, &shading);
    flow.SetProcess(104, &colour);
    flow.SetOutput(300, &display);
    doc.settings.shadingOption = doc.settings.shadingLive = withShading ? 1 : 0;
    doc.settings.rgbOption = doc.settings.rgbLive = withColour ? 1 : 0;
    flow.BuildRoutes();
    if (flow.PrepareBuffer(flow.GetLiveBufferIndex(), 1) != 1 || flow.RunLive() != 1) {
        state.SkipWithError("live route does not run");
        return;
    }
    // Warm-up: the mailbox sizes its three rotating buffers on their first use.
    for (int pass = 0; pass < 4; ++pass) {
        flow.RunLive();
        display.mailbox.take();
    }
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(flow.RunLive());
        display.mailbox.take();  // the UI takes every frame
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long long>(CKroCCDInput::kLiveFrameLength));
}

void BM_LiveRoutePass(benchmark::State& state) {
    RunLiveBench(state, false, false);
}
BENCHMARK(BM_LiveRoutePass);

void BM_LiveRouteShading(benchmark::State& state) {
    RunLiveBench(state, true, false);
}
BENCHMARK(BM_LiveRouteShading);

void BM_LiveRouteColour(benchmark::State& state) {
    RunLiveBench(state, false, true);
}
BENCHMARK(BM_LiveRouteColour);

void BM_LiveRouteWithProcesses(benchmark::State& state) {
    RunLiveBench(state, true, true);
}
BENCHMARK(BM_LiveRouteWithProcesses);

}  // namespace
}  // namespace lumo

BENCHMARK_MAIN();
