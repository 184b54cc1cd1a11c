// Live view from Aravis's fake GigE Vision camera through the driver and the camera library,
// next to arv-camera-test-0.8 streaming the same region, binning, pixel format and frame rate
// from the same camera, in one run. Everything runs inside a network namespace with only
// loopback: the program starts itself again under unshare and the camera listens on 127.0.0.1.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "../tests/senslink_aravis/loopback_namespace.h"
#include "base/frame_sizes.h"
#include "camera/kro_ctrl2.h"
#include "senslink/aravis/frame_sampler.h"
#include "senslink/frame_geometry.h"
#include "senslink/senslink.h"

namespace {

using lumo::test::findTool;

constexpr double kFrameRate = 100.0;  // asked of the fake camera; it streams what it can
constexpr int kSeconds = 5;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// arv-camera-test-0.8's frames per second over kSeconds (its per-second lines, averaged, the
// first one dropped as start-up) and its CPU seconds per frame.
bool referenceRate(const std::string& settings, double& fps, double& cpuPerFrame) {
    const std::string cmd = findTool("arv-camera-test-0.8") + " -n 127.0.0.1 " + settings +
                            " --duration=" + std::to_string(kSeconds + 1) + " 2>&1";
    const double cpuBefore = childCpuSeconds();
    std::FILE* out = popen(cmd.c_str(), "r");
    if (!out) {
        return false;
    }
    std::vector<double> rates;
    long long completed = 0;
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
        double r = 0;
        long long n = 0;
        if (std::sscanf(line, " %lf frames/s", &r) == 1) {
            rates.push_back(r);
        } else if (std::sscanf(line, "n_completed_buffers = %lld", &n) == 1) {
            completed = n;
        }
    }
    pclose(out);
    if (rates.size() < 2 || completed == 0) {
        return false;
    }
    double sum = 0;
    for (std::size_t i = 1; i < rates.size(); ++i) {
        sum += rates[i];
    }
    fps = sum / static_cast<double>(rates.size() - 1);
    cpuPerFrame = (childCpuSeconds() - cpuBefore) / static_cast<double>(completed);
    return true;
}

// The region, binning and format the backend streams for a whole live frame from the fake
// camera's 2048 x 2048 sensor (checked against the camera below).
std::string referenceSettings() {
    lumo::sim::FrameLayout live;
    lumo::sim::computeLayout(lumo::kOperationLive, 0, {}, live);
    const int bin = lumo::arv::FrameSampler::usefulBinning(live, 2048, 2048, 16);
    lumo::arv::RoiLimits limits;
    limits.widthMax = limits.heightMax = 2048 / bin;
    lumo::arv::FrameSampler sampler;
    sampler.plan(live, 2048, 2048, bin, limits);
    const lumo::arv::Roi& r = sampler.roi();
    char text[256];
    std::snprintf(text, sizeof text,
                  "-w %d -h %d --h-binning %d --v-binning %d -f %g --features "
                  "'PixelFormat=RGB8 OffsetX=%d OffsetY=%d'",
                  r.width, r.height, r.binning, r.binning, kFrameRate, r.x, r.y);
    return text;
}

using Access = int (*)(const char*, double*, int);

// The backend's feature access, once the driver has loaded it.
Access featureAccess() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GB_PowerOff), &info) == 0 || !info.dli_fname) {
        return nullptr;
    }
    const auto module =
        std::filesystem::path(info.dli_fname).parent_path() / "libsenslink_aravis.so";
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return handle ? reinterpret_cast<Access>(dlsym(handle, "senslink_aravis_feature")) : nullptr;
}

void BM_LiveFromFakeGigECamera(benchmark::State& state) {
    // The reference first: once the driver has the camera, it keeps control of it.
    const std::string settings = referenceSettings();
    double refFps = 0, refCpu = 0;
    if (!referenceRate(settings, refFps, refCpu)) {
        state.SkipWithError("arv-camera-test-0.8 gave no rate");
        return;
    }
    lumo::CKroCtrl2 camera;
    camera.SetCameraInitialize();
    if (camera.SetCameraPower(1, 0) != 1) {
        state.SkipWithError("the fake camera did not answer");
        return;
    }
    camera.SetExposureTime(16);  // 1 ms: the frame rate sets the pace
    camera.SetLiveMode(1);
    std::vector<std::uint8_t> frame(
        static_cast<std::size_t>(lumo::sim::bytesPerLineFor(lumo::kLiveWidth)) * lumo::kLiveHeight);
    const Access access = featureAccess();
    double rate = kFrameRate;
    if (!access || camera.CaptureImage(frame.data(), 1, 0, frame.size()) != 1 ||
        access("AcquisitionFrameRate", &rate, 1) != 1) {
        state.SkipWithError("live view did not start");
        return;
    }
    double x = 0, y = 0, w = 0, h = 0, bin = 1;
    access("OffsetX", &x, 0);
    access("OffsetY", &y, 0);
    access("Width", &w, 0);
    access("Height", &h, 0);
    access("BinningHorizontal", &bin, 0);
    std::printf("reference: %s\ndriver: %gx%g at %g,%g, binning %g\n", settings.c_str(), w, h, x, y,
                bin);

    long long frames = 0;
    const double cpuStart = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (camera.CaptureImage(frame.data(), 1, 0, frame.size()) != 1) {
            state.SkipWithError("a live frame failed");
            break;
        }
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuStart;
    const double fps = static_cast<double>(frames) / seconds;
    state.counters["fps"] = fps;
    state.counters["ref_fps"] = refFps;
    state.counters["ratio"] = fps / refFps;
    state.counters["cpu_ms_per_frame"] = 1e3 * cpu / static_cast<double>(frames);
    state.counters["ref_cpu_ms_per_frame"] = 1e3 * refCpu;
}
BENCHMARK(BM_LiveFromFakeGigECamera)
    ->Iterations(static_cast<int>(kFrameRate* kSeconds))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!lumo::test::insideLoopbackNamespace()) {
        if (findTool("arv-fake-gv-camera-0.8").empty() || findTool("arv-camera-test-0.8").empty()) {
            std::printf("bench_aravis: aravis-tools is not installed; nothing measured\n");
            return 0;
        }
        std::vector<std::string> args(argv + 1, argv + argc);
        const int code =
            lumo::test::runInsideLoopbackNamespace(args, {"SENSLINK_CAMERA=aravis:127.0.0.1"});
        if (code == -1) {
            std::printf("bench_aravis: no network namespace could be made; nothing measured\n");
            return 0;
        }
        return code;
    }
    if (!lumo::test::loopbackUp()) {
        return 1;
    }
    const pid_t camera = lumo::test::spawn({findTool("arv-fake-gv-camera-0.8"), "-i", "127.0.0.1"});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lumo::test::stop(camera);
    return 0;
}
