// Saving a Fine shot in every format against the bare library call (or plain write) that does
// the same encoding work, measured in one run and printed as ratios. When the reference tools
// cjpeg and opj_compress are installed, they are timed on the same pixels as an outside check.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <openjpeg-2.5/openjpeg.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "imaging/atomic_file.h"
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
    r.captureText.pixelSize = "0.645";
    r.captureText.pixelUnit = "um";
    r.captureText.exposureUnits = 1335;
    return r;
}

// Argument 0: flushed to disk before the rename (the default); 1: rename only, like the plain
// reference writes.
lumo::SaveEnvironment environment(const benchmark::State& state) {
    lumo::SaveEnvironment env;
    env.durability = state.range(0) == 0 ? lumo::Durability::Flushed : lumo::Durability::RenameOnly;
    return env;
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

// Second argument 0: each timed save writes a new file, as an automatic save does; the file of
// the previous round is removed with the clock stopped, so that dropping its cached pages is
// counted on neither side of a ratio. 1: each save replaces the file of the previous round, as
// a Save over an existing picture does, and pays for dropping the old pages like the reference.
bool replacing(const benchmark::State& state, int argument) {
    return state.range(argument) == 1;
}

void timeSaves(benchmark::State& state, int saveFormat, const char* name) {
    const lumo::SaveRequest r = saveRequest(saveFormat, name);
    auto once = [&] {
        if (!lumo::savePicture(r, environment(state)).error.ok()) {
            state.SkipWithError("save failed");
        }
    };
    once();  // warm-up: first-touch costs stay out of the timing
    for (auto _ : state) {
        if (!replacing(state, 1)) {
            state.PauseTiming();
            std::filesystem::remove(r.path);
            state.ResumeTiming();
        }
        once();
    }
}

// The reference: the same bytes written with one plain write call (argument 0 as above).
void timePlainWrites(benchmark::State& state, const std::vector<std::uint8_t>& bytes,
                     const char* name) {
    const std::string path = benchFolder() + name;
    writePlain(path, bytes);  // warm-up
    for (auto _ : state) {
        if (!replacing(state, 0)) {
            state.PauseTiming();
            std::filesystem::remove(path);
            state.ResumeTiming();
        }
        writePlain(path, bytes);
    }
}

// --- JPEG -------------------------------------------------------------------------------------

void BM_JpegSave(benchmark::State& state) {
    timeSaves(state, 98, "fine.jpg");
}
BENCHMARK(BM_JpegSave)->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg-turbo alone with the encoder's settings: quality 98, 4:4:4, BGR rows, memory output.
void BM_JpegBareEncode(benchmark::State& state) {
    const Image& image = fineShot();
    auto once = [&] {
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
    };
    once();  // warm-up: first-touch costs stay out of the timing
    for (auto _ : state) {
        once();
    }
}
BENCHMARK(BM_JpegBareEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A JPEG 2000 encode takes about a second and leaves the allocator warm for whatever runs
// next, so the save and the bare encode are timed alternately, round by round, and compared
// by their medians (counters save_ms and bare_ms).
void BM_Jp2SaveAndBareEncode(benchmark::State& state) {
    const lumo::SaveRequest r = saveRequest(163, "fine.jp2");
    std::vector<double> save;
    std::vector<double> bare;
    auto seconds = [](auto from) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    };
    bool ok = lumo::savePicture(r, environment(state)).error.ok() && bareJp2Encode();  // warm-up
    for (auto _ : state) {
        std::filesystem::remove(r.path);
        const auto t0 = std::chrono::steady_clock::now();
        ok = lumo::savePicture(r, environment(state)).error.ok() && ok;
        save.push_back(seconds(t0));
        const auto t1 = std::chrono::steady_clock::now();
        ok = bareJp2Encode() && ok;
        bare.push_back(seconds(t1));
    }
    if (!ok) {
        state.SkipWithError("JPEG 2000 encoding failed");
        return;
    }
    state.counters["save_ms"] = median(save) * 1e3;
    state.counters["bare_ms"] = median(bare) * 1e3;
}
BENCHMARK(BM_Jp2SaveAndBareEncode)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Writes of a few milliseconds are at the mercy of the page cache and the other work on the
// machine: each is measured five times and compared by its median.
void shortWrites(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

// --- TIFF and BMP -----------------------------------------------------------------------------

void BM_TiffSave(benchmark::State& state) {
    timeSaves(state, 3, "fine.tif");
}
BENCHMARK(BM_TiffSave)->Args({1, 0})->Args({1, 1})->Apply(shortWrites);

void BM_TiffPlainWrite(benchmark::State& state) {
    timePlainWrites(state, lumo::encodeTiff(fineShot()).bytes, "plain.tif");
}
BENCHMARK(BM_TiffPlainWrite)->Arg(0)->Arg(1)->Apply(shortWrites);

void BM_BmpSave(benchmark::State& state) {
    timeSaves(state, 6, "fine.bmp");
}
BENCHMARK(BM_BmpSave)->Args({1, 0})->Args({1, 1})->Apply(shortWrites);

void BM_BmpPlainWrite(benchmark::State& state) {
    timePlainWrites(state, lumo::encodeBmp(fineShot()).bytes, "plain.bmp");
}
BENCHMARK(BM_BmpPlainWrite)->Arg(0)->Arg(1)->Apply(shortWrites);

// The same bytes through the atomic writer: how much of the save is the temporary file and
// rename rather than the save's own work.
void BM_BmpAtomicWrite(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = lumo::encodeBmp(fineShot()).bytes;
    const std::string path = benchFolder() + "atomic.bmp";
    auto once = [&] { lumo::writeFileAtomically(path, bytes, lumo::Durability::RenameOnly); };
    once();  // warm-up: first-touch costs stay out of the timing
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        once();
    }
}
BENCHMARK(BM_BmpAtomicWrite)->Apply(shortWrites);

const std::string kJp2Pair = "BM_Jp2SaveAndBareEncode/1/iterations:3/real_time";

// Keeps each benchmark's time per iteration for the ratio lines.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repeated benchmarks are known by their median, under the plain name.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.iterations > 0 && (run.run_type == Run::RT_Iteration || median)) {
                const std::string name = median ? run.run_name.str() : run.benchmark_name();
                seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
                cpuSeconds[name] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            }
            // Benchmarks that time several things report them as millisecond counters.
            for (const auto& [key, counter] : run.counters) {
                if (key.ends_with("_ms")) {
                    seconds[run.benchmark_name() + ":" + key] = counter.value / 1e3;
                }
            }
        }
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;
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
    const bool cjpeg = haveTool("cjpeg") && seconds.count("BM_JpegSave/1/0/real_time");
    const bool opj = haveTool("opj_compress") && seconds.count(kJp2Pair + ":save_ms");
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
                t * 1e3, seconds.at("BM_JpegSave/1/0/real_time") / t);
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
                t * 1e3, seconds.at(kJp2Pair + ":save_ms") / t);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // A save and its reference allocate the same large buffers. With the allocator's adaptive
    // thresholds, whichever runs second would find them already mapped from the first; fixed
    // thresholds give both the same warmed-up heap.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    fineShot();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& s = reporter.seconds;
    const auto& cpu = reporter.cpuSeconds;
    // Wall time is the target; processor time is shown too because the saves also wait for the
    // disk, which other work on the machine can slow down. It counts the calling thread only, so
    // it says little about the multithreaded JPEG 2000 encoder.
    auto ratio = [&s, &cpu](const char* label, const std::string& a, const std::string& b,
                            double target) {
        if (s.count(a) && s.count(b) && s.at(b) > 0) {
            const double r = s.at(a) / s.at(b);
            std::printf("%-48s %.3f  (target <= %.2f)%s", label, r, target,
                        r <= target ? "" : "  OVER");
            if (cpu.count(a) && cpu.count(b) && cpu.at(b) > 0) {
                std::printf("   processor time %.3f", cpu.at(a) / cpu.at(b));
            }
            std::printf("\n");
        }
    };
    std::printf("\nratios of wall time, save / reference:\n");
    ratio("JPEG save (Exif, thumbnail) / bare libjpeg-turbo", "BM_JpegSave/1/0/real_time",
          "BM_JpegBareEncode/real_time", 1.15);
    ratio("JPEG 2000 save / bare OpenJPEG", kJp2Pair + ":save_ms", kJp2Pair + ":bare_ms", 1.10);
    ratio("TIFF save, new file / plain write", "BM_TiffSave/1/0/repeats:5/real_time",
          "BM_TiffPlainWrite/0/repeats:5/real_time", 1.5);
    ratio("TIFF save, replacing a file / plain write", "BM_TiffSave/1/1/repeats:5/real_time",
          "BM_TiffPlainWrite/1/repeats:5/real_time", 1.5);
    ratio("BMP save, new file / plain write", "BM_BmpSave/1/0/repeats:5/real_time",
          "BM_BmpPlainWrite/0/repeats:5/real_time", 1.5);
    ratio("BMP save, replacing a file / plain write", "BM_BmpSave/1/1/repeats:5/real_time",
          "BM_BmpPlainWrite/1/repeats:5/real_time", 1.5);
    ratio("(atomic write / plain write, new file)", "BM_BmpAtomicWrite/repeats:5/real_time",
          "BM_BmpPlainWrite/0/repeats:5/real_time", 1.5);
    outsideReferences(s);
    std::error_code ec;
    std::filesystem::remove_all(benchFolder(), ec);
    benchmark::Shutdown();
    return 0;
}
