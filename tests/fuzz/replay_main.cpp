// Runs a fuzz target without libFuzzer: every file of the given folders, then a fixed number
// of deterministic mutations of each, so the sanitizers see odd inputs in every test run. A
// folder or file that is missing or holds no seed fails the run: a renamed corpus would
// otherwise leave only the empty input to replay, and the test would pass on nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runOne(std::vector<std::uint8_t> bytes) {
    LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        const std::size_t before = seeds.size();
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    seeds.push_back(readFile(entry.path()));
                }
            }
        } else if (std::filesystem::is_regular_file(arg)) {
            seeds.push_back(readFile(arg));
        }
        if (seeds.size() == before) {
            std::fprintf(stderr, "%s: no seed files here\n", argv[i]);
            return 1;
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER-OR-FILE...\n", argv[0]);
        return 2;
    }
    seeds.emplace_back();
    std::mt19937 random(12345);
    std::size_t runs = 0;
    for (const auto& seed : seeds) {
        runOne(seed);
        ++runs;
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> input = seed;
            const int edits = 1 + static_cast<int>(random() % 8);
            for (int e = 0; e < edits; ++e) {
                const unsigned kind = random() % 4;
                if (kind == 0 || input.empty()) {
                    input.push_back(static_cast<std::uint8_t>(random()));
                } else if (kind == 1) {
                    input[random() % input.size()] = static_cast<std::uint8_t>(random());
                } else if (kind == 2) {
                    input.resize(random() % (input.size() + 1));
                } else {
                    input[random() % input.size()] ^=
                        static_cast<std::uint8_t>(1u << (random() % 8));
                }
            }
            runOne(std::move(input));
            ++runs;
        }
    }
    std::printf("%zu inputs run\n", runs);
    return 0;
}
