// The image library's costs:
//  - listing a folder of 1,000 pictures with thumbnails and loading the first page, against a
//    0.3 s budget (counter budget_share: 1.0 would use the whole budget);
//  - adding the thumbnail of a saved picture to a listed folder of 1,000 and of 10,000 pictures
//    (it reads one file's times, not the folder), next to reading the folder again;
//  - making the thumbnails of 100 Fine JPEGs on one worker, against vipsthumbnail on the same
//    files at the same size when that tool is installed (counter x_vipsthumbnail = our time /
//    its time); without it the comparison is skipped and the run says so.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "imaging/image_file.h"
#include "library/pathlist_control.h"
#include "library/thumbnail_codec.h"
#include "library/thumbnail_maker.h"
#include "library/thumbnail_name.h"
#include "library/thumbnail_texts.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempFolder {
public:
    explicit TempFolder(const std::string& tag) {
        std::random_device seed;
        root_ = fs::temp_directory_path() / ("lumo_bench_" + tag + "_" + std::to_string(seed()));
        fs::create_directories(root_ / "s");
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string path() const { return root_.string(); }
    std::string thumbs() const { return (root_ / "s").string(); }

private:
    fs::path root_;
};

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                fs::file_time_type time) {
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    fs::last_write_time(path, time);
}

// A picture with detail everywhere (gradients and noise), so JPEG sizes are realistic.
lumo::Image texturedPicture(int width, int height) {
    lumo::Image image = lumo::Image::create(width, height, lumo::PixelFormat::BGR24);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            const unsigned noise = random() & 31;
            row[3 * x] = static_cast<std::uint8_t>((x * 255 / width + noise) & 255);
            row[3 * x + 1] = static_cast<std::uint8_t>((y * 255 / height + noise) & 255);
            row[3 * x + 2] = static_cast<std::uint8_t>(((x ^ y) & 255) / 2 + noise);
        }
    }
    return image;
}

// n pictures (empty placeholders: listing reads names and times) with real thumbnails.
void fillFolder(const TempFolder& folder, int n, int firstNumber = 0) {
    static const std::vector<std::uint8_t> thumbnail = [] {
        lumo::ExifTexts texts;
        texts.modeText = "[x.jpg][Fine  4116x3072][ 90,1,0]";
        return *lumo::encodeThumbnail(texturedPicture(100, 74), texts);
    }();
    const auto now = fs::file_time_type::clock::now();
    for (int i = firstNumber; i < firstNumber + n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Img_%05d", i);
        const auto time = now - std::chrono::hours(24 * 365) + std::chrono::seconds(i);
        writeBytes(folder.path() + "/" + name + ".jpg", {}, time);
        writeBytes(folder.thumbs() + "/" + name + "j.jpg", thumbnail, time);
    }
}

void BM_ListFolderAndFirstPage(benchmark::State& state) {
    TempFolder folder("list");
    fillFolder(folder, 1000);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        lumo::CKroPathlistControl list;
        list.SetFolder(folder.thumbs());
        list.SetExtension("jpg");
        list.ListAll();
        for (int position = 0; position < list.GetPageSize(); ++position) {
            const std::string path = list.GetPath(position);
            const lumo::ThumbnailPicture picture = lumo::readThumbnail(path);
            benchmark::DoNotOptimize(picture.image.bits());
            benchmark::DoNotOptimize(lumo::modeTextSecondField(picture.texts.modeText));
            benchmark::DoNotOptimize(lumo::thumbnailTopLabel(list.GetImagePath(position)));
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (list.GetCount() != 1000) {
            state.SkipWithError("the folder did not list 1000 pictures");
        }
    }
    state.counters["budget_share"] = seconds / static_cast<double>(state.iterations()) / 0.3;
}
BENCHMARK(BM_ListFolderAndFirstPage)->Unit(benchmark::kMillisecond);

// A listed folder of n pictures; 100 more are saved after listing. AddSaved takes them one by
// one as the saves announce them; ListNew reads the folder again.
void AddNewFiles(benchmark::State& state, bool rescan) {
    const int n = static_cast<int>(state.range(0));
    TempFolder folder("listnew");
    fillFolder(folder, n);
    lumo::CKroPathlistControl base;
    base.SetFolder(folder.thumbs());
    base.ListAll();
    fillFolder(folder, 100, n);
    std::vector<std::string> saved;
    for (int i = n; i < n + 100; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "/Img_%05d.jpg", i);
        saved.push_back(folder.path() + name);
    }
    for (auto _ : state) {
        state.PauseTiming();
        lumo::CKroPathlistControl list = base;
        state.ResumeTiming();
        if (rescan) {
            list.ListNew();
        } else {
            for (const std::string& path : saved) {
                list.AddSaved(path);
            }
        }
        if (list.GetCount() != n + 100) {
            state.SkipWithError("new pictures were not listed");
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void BM_AddSaved100(benchmark::State& state) {
    AddNewFiles(state, false);
}
void BM_ListNewRescan100(benchmark::State& state) {
    AddNewFiles(state, true);
}
BENCHMARK(BM_AddSaved100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListNewRescan100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 100 Fine JPEGs (4116 x 3072, the Fine quality) without thumbnails.
struct FineFolder {
    TempFolder folder{"fine"};
    std::vector<std::string> pictures;
    FineFolder() {
        const lumo::EncodeResult encoded =
            lumo::encodeImage(texturedPicture(4116, 3072), lumo::ImageFileType::Jpeg, 2, nullptr);
        const auto now = fs::file_time_type::clock::now();
        for (int i = 0; i < 100; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "/Fine_%03d.jpg", i);
            pictures.push_back(folder.path() + name);
            writeBytes(pictures.back(), encoded.bytes, now - std::chrono::seconds(100 - i));
        }
    }
};

FineFolder& fineFolder() {
    static FineFolder fine;
    return fine;
}

bool haveVipsThumbnail() {
    return std::system("command -v vipsthumbnail > /dev/null 2>&1") == 0;
}

struct Cost {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds of processor time, all threads
};

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ownCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What vipsthumbnail takes for the same 100 files at the same size (100 x 74, quality 94),
// best of three runs; zero when the tool is missing or fails.
Cost vipsCost() {
    static const Cost cost = [] {
        Cost best;
        if (!haveVipsThumbnail()) {
            return best;
        }
        FineFolder& fine = fineFolder();
        fs::create_directories(fine.folder.path() + "/vips");
        std::string command = "vipsthumbnail --size 100x74 -o 'vips/%sj.jpg[Q=94]'";
        for (const std::string& picture : fine.pictures) {
            command += " '" + picture + "'";
        }
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            const double cpuStart = childCpuSeconds();
            if (std::system(command.c_str()) != 0) {
                return Cost{};
            }
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            const double cpu = childCpuSeconds() - cpuStart;
            best.wall = run == 0 ? wall : std::min(best.wall, wall);
            best.cpu = run == 0 ? cpu : std::min(best.cpu, cpu);
        }
        return best;
    }();
    return cost;
}

void BM_MakeThumbnails100Fine(benchmark::State& state) {
    FineFolder& fine = fineFolder();
    Cost best;
    bool firstRun = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(fine.folder.thumbs(), ec);
        state.ResumeTiming();
        const auto start = Clock::now();
        const double cpuStart = ownCpuSeconds();
        for (const std::string& picture : fine.pictures) {
            if (lumo::ThumbnailMaker::MakeOne(picture) != lumo::ThumbnailMaker::Outcome::Made) {
                state.SkipWithError("a thumbnail was not made");
            }
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = ownCpuSeconds() - cpuStart;
        best.wall = firstRun ? wall : std::min(best.wall, wall);
        best.cpu = firstRun ? cpu : std::min(best.cpu, cpu);
        firstRun = false;
    }
    // Best of the runs on both sides: the machine is shared, the minimum is the least disturbed.
    state.counters["ours_s"] = best.wall;
    const Cost vips = vipsCost();
    if (vips.wall > 0) {
        state.counters["vips_s"] = vips.wall;
        state.counters["x_vipsthumbnail"] = best.wall / vips.wall;
        state.counters["x_vipsthumbnail_cpu"] = vips.cpu > 0 ? best.cpu / vips.cpu : 0;
    } else {
        state.SetLabel("vipsthumbnail not installed: comparison skipped");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MakeThumbnails100Fine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
