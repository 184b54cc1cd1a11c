// One pass of the live route at 686 x 512, from a frame the camera has ready up to the display
// hand-off (the live display's newest-frame mailbox), against one memcpy of the frame measured
// in the same run. The counter "allocs" counts heap allocations per pass and must stay 0.
//   BM_LiveRouteBare       camera input and live display only
//   BM_LiveRouteShading    + shading correction
//   BM_LiveRouteColour     + colour balance
//   BM_LiveRouteAll        focus, shading, colour and profile: every live process there is
//   BM_LiveRouteHistogram  every live process and the histogram (allowed: one memcpy more
//                          than BM_LiveRouteAll)
//   BM_LiveRouteClipMarks  the same with clipped pixels marked in the shown copy
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "base/virtual_clock.h"
#include "document/kro_doc.h"
#include "flow/buffer_control.h"
#include "flow/ccd_input.h"
#include "flow/document_link.h"
#include "flow/flow_control.h"
#include "flow/hints.h"
#include "output/display_document_link.h"
#include "output/display_output.h"
#include "process/focus_process.h"
#include "process/process_document_link.h"
#include "process/profile_process.h"
#include "process/rgb_process.h"
#include "process/shading_process.h"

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

// The camera has its frame ready in the live frame buffer: the capture call returns at once.
class ReadyCameraInput : public CKroCCDInput {
protected:
    std::uint32_t CaptureFrame(void*, int, int, std::size_t) override { return 1; }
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

struct LiveSetup {
    bool focus = false;
    bool shading = false;
    bool colour = false;
    bool profile = false;
    bool histogram = false;
    bool clipMarks = false;
};

void RunLiveBench(benchmark::State& state, LiveSetup setup) {
    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroDoc doc;
    DocumentLink link{doc};
    ProcessDocumentLink processLink{doc};
    DisplayDocumentLink displayLink{doc};
    CKroBufferControl table;
    ReadyCameraInput camera;
    CKroFocusProcess focus;
    CKroShadingProcess shading;
    CKroRGBProcess colour;
    CKroProfileProcess profile;
    CKroDisplayOutput display(false, true);
    CKroFlowControl flow;

    doc.m_LiveWindowLeft = 1;
    doc.m_FocusTargetState = setup.focus ? 1 : 0;
    doc.m_ShadingOption = doc.m_ShadingLive = setup.shading ? 1 : 0;
    doc.m_ShadingLevel = 60;
    doc.m_RGBOption = doc.m_RGBLive = setup.colour ? 1 : 0;
    doc.m_RGBRed = 4;
    doc.m_RGBBlue = -3;
    doc.m_ImageProfileState = setup.profile ? 1 : 0;
    doc.m_liveAtBaseZoom = 1;
    doc.SetCameraMode(1);
    display.SetHistogramOn(setup.histogram);
    display.SetClipMarking(setup.clipMarks);

    camera.AttachCameraDocument(&link);
    focus.AttachProcessDocument(&processLink);
    focus.SetCameraInput(&camera);
    shading.AttachProcessDocument(&processLink);
    colour.AttachProcessDocument(&processLink);
    profile.AttachProcessDocument(&processLink);
    display.AttachDisplayDocument(&displayLink);
    for (CKroComponent* c : std::initializer_list<CKroComponent*>{&camera, &focus, &shading,
                                                                  &colour, &profile, &display}) {
        c->SetBufferControl(&table);
    }
    flow.SetBufferControl(&table);
    flow.AttachDocument(&link);
    flow.SetInput(0, &camera);
    flow.SetAnalysis(200, &focus);
    flow.SetProcess(105, &shading);
    flow.SetProcess(104, &colour);
    flow.SetProcess(102, &profile);
    flow.SetOutput(300, &display);

    RefreshDispatch dispatch;
    dispatch.AddComponent(hint::kShading, &shading);
    dispatch.AddComponent(hint::kColour, &colour);
    dispatch.AddComponent(hint::kProfile, &profile);
    dispatch.AddComponent(hint::kFocus, &focus);
    dispatch.AddReceiver(hint::kRoutes, [&](std::uint32_t bit) { flow.OnUpdateHint(bit); });
    dispatch.Dispatch(
        hint::kRoutes | hint::kShading | hint::kColour | hint::kProfile | hint::kFocus, 1);

    if (flow.PrepareBuffer(flow.GetLiveBufferIndex(), 1) != 1 || flow.RunLive() != 1) {
        state.SkipWithError("live route does not run");
        return;
    }
    // Warm-up: the mailbox sizes its three rotating buffers on their first use.
    for (int pass = 0; pass < 4; ++pass) {
        flow.RunLive();
        display.Mailbox().take();
    }
    FrameHistogram shownHistogram;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(flow.RunLive());
        display.Mailbox().take();  // the UI takes every frame
        display.Histograms().take(shownHistogram);
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long long>(CKroCCDInput::kLiveFrameLength));
}

void BM_LiveRouteBare(benchmark::State& state) {
    RunLiveBench(state, {});
}
BENCHMARK(BM_LiveRouteBare);

void BM_LiveRouteShading(benchmark::State& state) {
    RunLiveBench(state, {.shading = true});
}
BENCHMARK(BM_LiveRouteShading);

void BM_LiveRouteColour(benchmark::State& state) {
    RunLiveBench(state, {.colour = true});
}
BENCHMARK(BM_LiveRouteColour);

void BM_LiveRouteAll(benchmark::State& state) {
    RunLiveBench(state, {.focus = true, .shading = true, .colour = true, .profile = true});
}
BENCHMARK(BM_LiveRouteAll);

void BM_LiveRouteHistogram(benchmark::State& state) {
    RunLiveBench(
        state,
        {.focus = true, .shading = true, .colour = true, .profile = true, .histogram = true});
}
BENCHMARK(BM_LiveRouteHistogram);

void BM_LiveRouteClipMarks(benchmark::State& state) {
    RunLiveBench(state, {.focus = true,
                         .shading = true,
                         .colour = true,
                         .profile = true,
                         .histogram = true,
                         .clipMarks = true});
}
BENCHMARK(BM_LiveRouteClipMarks);

}  // namespace
}  // namespace lumo

BENCHMARK_MAIN();
