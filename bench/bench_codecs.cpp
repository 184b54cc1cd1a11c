// Saving a Fine shot in every format against the bare library call (or plain write) that does
// the same encoding work, timed alternately in one run and printed as ratios of medians. When
// the reference tools cjpeg and opj_compress are installed, they are timed on the same pixels
// as an outside check.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <openjpeg-2.5/openjpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "imaging/bmp_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/tiff_codec.h"
#include "output/picture_save.h"

namespace {

using lumo::Image;
using lumo::PixelFormat;

// A smooth specimen-like picture with sensor noise, so the encoders do realistic work.
const Image& fineShot() {
    static const Image image = [] {
        Image im = Image::create(4116, 3072, PixelFormat::BGR24);
        std::uint32_t state = 2463534242u;
        for (int y = 0; y < im.height(); ++y) {
            std::uint8_t* p = im.row(y);
            for (int x = 0; x < im.width(); ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                const int noise = static_cast<int>(state & 7) - 4;
                const int cell = ((x / 97 + y / 89) & 1) ? 40 : 0;
                p[x * 3] =
                    static_cast<std::uint8_t>(std::clamp(150 + cell + noise + x / 64, 0, 255));
                p[x * 3 + 1] = static_cast<std::uint8_t>(std::clamp(90 + noise + y / 48, 0, 255));
                p[x * 3 + 2] = static_cast<std::uint8_t>(std::clamp(170 - cell + noise, 0, 255));
            }
        }
        return im;
    }();
    return image;
}

const std::string& benchFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo-bench-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data())) + "/";
    }();
    return folder;
}

lumo::SaveRequest saveRequest(int saveFormat, const char* name) {
    lumo::SaveRequest r;
    r.picture = fineShot();
    r.path = benchFolder() + name;
    r.saveFormat = saveFormat;
    r.qualityFactor = 2;
    r.captureText.fileName = name;
    r.captureText.calibration = lumo::PictureCalibration{0.645e-6, 2};
    r.captureText.exposure = lumo::exposureFraction(1335, 16020);
    return r;
}

void writePlain(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A save and its reference, timed alternately round by round, so that neither inherits a
// warmer allocator or page cache from a run of the other. prepare runs before each round and
// is not counted. The medians are reported as the counters save_ms and reference_ms, with the
// calling thread's processor time as save_cpu_ms and reference_cpu_ms.
struct Pair {
    std::function<void()> prepare = [] {};
    std::function<bool()> save;
    std::function<bool()> reference;
};

void timeAlternately(benchmark::State& state, const Pair& pair) {
    std::vector<double> wall[2];
    std::vector<double> cpu[2];
    const std::function<bool()>* sides[2] = {&pair.save, &pair.reference};
    bool ok = pair.save() && pair.reference();  // warm-up: first-touch costs stay out
    for (auto _ : state) {
        pair.prepare();
        for (int side = 0; side < 2; ++side) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadSeconds();
            ok = (*sides[side])() && ok;
            cpu[side].push_back(threadSeconds() - cpuStart);
            wall[side].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (!ok) {
        state.SkipWithError("a save or its reference failed");
        return;
    }
    state.counters["save_ms"] = median(wall[0]) * 1e3;
    state.counters["reference_ms"] = median(wall[1]) * 1e3;
    state.counters["save_cpu_ms"] = median(cpu[0]) * 1e3;
    state.counters["reference_cpu_ms"] = median(cpu[1]) * 1e3;
}

// Saves are renamed into place without a flush, as the program saves pictures and as the
// plain reference writes are left.
bool save(const lumo::SaveRequest& request) {
    return lumo::savePicture(request).error.ok();
}

// Argument 0: every round writes new files, as automatic saves do (the files of the previous
// round are removed before it). 1: every round replaces the files of the previous one, as a
// Save over an existing picture does, and both sides pay for dropping the old pages.
Pair saveAgainstPlainWrite(const benchmark::State& state, int saveFormat, const char* name,
                           std::vector<std::uint8_t> bytes) {
    const lumo::SaveRequest request = saveRequest(saveFormat, name);
    const std::string plain = benchFolder() + "plain-" + name;
    Pair pair;
    if (state.range(0) == 0) {
        pair.prepare = [request, plain] {
            std::filesystem::remove(request.path);
            std::filesystem::remove(plain);
        };
    } else {
        // The file replaced was saved a while ago: its pages are on disk, not still being
        // written out by the round before (dropping pages under writeback waits for the disk).
        pair.prepare = [] { ::sync(); };
    }
    pair.save = [request] { return save(request); };
    pair.reference = [plain, bytes = std::move(bytes)] {
        writePlain(plain, bytes);
        return true;
    };
    return pair;
}

// --- JPEG -------------------------------------------------------------------------------------

// libjpeg-turbo alone with the encoder's settings: quality 98, 4:4:4, BGR rows, memory output.
bool bareJpegEncode() {
    const Image& image = fineShot();
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, lumo::jpegQualityForFactor(2), TRUE);
    for (int c = 0; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
    return size > 0;
}

void BM_Jpeg(benchmark::State& state) {
    const lumo::SaveRequest request = saveRequest(98, "fine.jpg");
    timeAlternately(state, {[request] { std::filesystem::remove(request.path); },
                            [request] { return save(request); }, bareJpegEncode});
}
BENCHMARK(BM_Jpeg)->Iterations(15);

// --- JPEG 2000 --------------------------------------------------------------------------------

struct VectorSink {
    std::vector<std::uint8_t> bytes;
    std::uint64_t pos = 0;
};

// OpenJPEG alone: the same lossless parameters and threads, to a memory stream.
bool bareJp2Encode() {
    const Image& image = fineShot();
    const int w = image.width();
    const int h = image.height();
    opj_image_cmptparm_t params[3] = {};
    for (auto& p : params) {
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(w);
        p.h = static_cast<OPJ_UINT32>(h);
        p.prec = 8;
    }
    opj_image_t* jimage = opj_image_create(3, params, OPJ_CLRSPC_SRGB);
    jimage->x1 = static_cast<OPJ_UINT32>(w);
    jimage->y1 = static_cast<OPJ_UINT32>(h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = image.row(y);
        const std::size_t at = static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            jimage->comps[2].data[at + x] = src[x * 3];
            jimage->comps[1].data[at + x] = src[x * 3 + 1];
            jimage->comps[0].data[at + x] = src[x * 3 + 2];
        }
    }
    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0;
    cp.cp_disto_alloc = 1;
    cp.tcp_mct = 1;
    cp.numresolution = 6;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_setup_encoder(codec, &cp, jimage);
    opj_codec_set_threads(codec,
                          static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    VectorSink sink;
    opj_stream_t* stream = opj_stream_create(1 << 20, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, [](void* b, OPJ_SIZE_T n, void* u) -> OPJ_SIZE_T {
        auto* s = static_cast<VectorSink*>(u);
        if (s->pos + n > s->bytes.size()) {
            s->bytes.resize(s->pos + n);
        }
        std::memcpy(s->bytes.data() + s->pos, b, n);
        s->pos += n;
        return n;
    });
    opj_stream_set_skip_function(stream, [](OPJ_OFF_T n, void* u) -> OPJ_OFF_T {
        static_cast<VectorSink*>(u)->pos += static_cast<std::uint64_t>(n);
        return n;
    });
    opj_stream_set_seek_function(stream, [](OPJ_OFF_T n, void* u) -> OPJ_BOOL {
        static_cast<VectorSink*>(u)->pos = static_cast<std::uint64_t>(n);
        return OPJ_TRUE;
    });
    const bool ok = opj_start_compress(codec, jimage, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(jimage);
    benchmark::DoNotOptimize(sink.bytes.data());
    return ok;
}

void BM_Jp2(benchmark::State& state) {
    const lumo::SaveRequest request = saveRequest(163, "fine.jp2");
    timeAlternately(state, {[request] { std::filesystem::remove(request.path); },
                            [request] { return save(request); }, bareJp2Encode});
}
BENCHMARK(BM_Jp2)->Iterations(3);

// --- TIFF and BMP -----------------------------------------------------------------------------

void BM_Tiff(benchmark::State& state) {
    timeAlternately(
        state, saveAgainstPlainWrite(state, 3, "fine.tif", lumo::encodeTiff(fineShot()).bytes));
}
BENCHMARK(BM_Tiff)->Arg(0)->Iterations(60);
BENCHMARK(BM_Tiff)->Arg(1)->Iterations(20);

void BM_Bmp(benchmark::State& state) {
    timeAlternately(state,
                    saveAgainstPlainWrite(state, 6, "fine.bmp", lumo::encodeBmp(fineShot()).bytes));
}
BENCHMARK(BM_Bmp)->Arg(0)->Iterations(60);
BENCHMARK(BM_Bmp)->Arg(1)->Iterations(20);

// The same bytes through the atomic writer: how much of a save is the temporary file and the
// rename rather than the save's own work.
void BM_AtomicWrite(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = lumo::encodeBmp(fineShot()).bytes;
    const std::string atomic = benchFolder() + "atomic.bmp";
    const std::string plain = benchFolder() + "plain-atomic.bmp";
    timeAlternately(
        state,
        {[&] {
             std::filesystem::remove(atomic);
             std::filesystem::remove(plain);
         },
         [&] {
             return lumo::writeFileAtomically(atomic, bytes, lumo::Durability::RenameOnly).ok();
         },
         [&] {
             writePlain(plain, bytes);
             return true;
         }});
}
BENCHMARK(BM_AtomicWrite)->Iterations(60);

// Keeps the counters of every benchmark for the ratio lines, as "<name>:<counter>" in seconds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& args = run.run_name.args;
            const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
            for (const auto& [key, counter] : run.counters) {
                seconds[name + ":" + key] = counter.value / 1e3;
            }
        }
    }
    std::map<std::string, double> seconds;
};

double timeCommand(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? elapsed : -1;
}

bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The outside reference tools read the same pixels from a binary PPM.
void outsideReferences(const std::map<std::string, double>& seconds) {
    const bool cjpeg = haveTool("cjpeg") && seconds.count("BM_Jpeg:save_ms");
    const bool opj = haveTool("opj_compress") && seconds.count("BM_Jp2:save_ms");
    if (!cjpeg && !opj) {
        std::printf("outside reference: cjpeg / opj_compress not installed or not run\n");
        return;
    }
    const Image& image = fineShot();
    const std::string ppm = benchFolder() + "fine.ppm";
    std::vector<std::uint8_t> bytes;
    const std::string header =
        "P6\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
    bytes.assign(header.begin(), header.end());
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            bytes.push_back(p[x * 3 + 2]);
            bytes.push_back(p[x * 3 + 1]);
            bytes.push_back(p[x * 3]);
        }
    }
    writePlain(ppm, bytes);
    if (cjpeg) {
        const double t =
            timeCommand("cjpeg -quality " + std::to_string(lumo::jpegQualityForFactor(2)) +
                        " -sample 1x1 -outfile " + benchFolder() + "cjpeg.jpg " + ppm);
        if (t > 0) {
            std::printf(
                "outside reference: cjpeg %.1f ms (file read and write included); JPEG save / "
                "cjpeg = %.2f\n",
                t * 1e3, seconds.at("BM_Jpeg:save_ms") / t);
        }
    }
    if (opj) {
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        const double t =
            timeCommand("opj_compress -threads " + std::to_string(threads) + " -n 6 -i " + ppm +
                        " -o " + benchFolder() + "opj.jp2 >/dev/null 2>&1");
        if (t > 0) {
            std::printf(
                "outside reference: opj_compress %.1f ms; JPEG 2000 save / opj_compress = %.2f\n",
                t * 1e3, seconds.at("BM_Jp2:save_ms") / t);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Fixed allocator thresholds: with the adaptive ones, the large buffers of a save or its
    // reference would be mapped afresh or not depending on what ran before.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    fineShot();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    // Wall time is the target; processor time is shown too because the saves also wait for the
    // disk, which other work on the machine can slow down. It counts the calling thread only, so
    // it says little about work done on other threads (the JPEG 2000 encoder, a save's
    // thumbnail and TIFF strips).
    auto ratio = [&s](const char* label, const std::string& benchmarkName, double target) {
        const std::string key = benchmarkName + ":";
        if (!s.count(key + "save_ms") || !(s.at(key + "reference_ms") > 0)) {
            return;
        }
        const double r = s.at(key + "save_ms") / s.at(key + "reference_ms");
        std::printf("%-48s %.3f  (target <= %.2f)%s", label, r, target,
                    r <= target ? "" : "  OVER");
        if (s.at(key + "reference_cpu_ms") > 0) {
            std::printf("   processor time %.3f",
                        s.at(key + "save_cpu_ms") / s.at(key + "reference_cpu_ms"));
        }
        std::printf("\n");
    };
    std::printf("\nratios of wall time (medians), save / reference:\n");
    ratio("JPEG save (Exif, thumbnail) / bare libjpeg-turbo", "BM_Jpeg", 1.15);
    ratio("JPEG 2000 save / bare OpenJPEG", "BM_Jp2", 1.10);
    ratio("TIFF save, new file / plain write", "BM_Tiff/0", 1.5);
    ratio("TIFF save, replacing a file / plain write", "BM_Tiff/1", 1.5);
    ratio("BMP save, new file / plain write", "BM_Bmp/0", 1.5);
    ratio("BMP save, replacing a file / plain write", "BM_Bmp/1", 1.5);
    ratio("(atomic write / plain write, new file)", "BM_AtomicWrite", 1.5);
    outsideReferences(s);
    std::error_code ec;
    std::filesystem::remove_all(benchFolder(), ec);
    benchmark::Shutdown();
    return 0;
}
