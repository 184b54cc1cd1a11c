// The command line of lumo-capture (arguments split at NUL bytes): a line that is accepted holds
// only values the capture can take, and every text the report prints stays valid JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/capture_arguments.h"
#include "cli/json_text.h"
#include "document/exposure_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    const ParsedArguments parsed = parseCaptureArguments(args);
    const CaptureArguments& a = parsed.arguments;
    if (parsed.error.empty()) {
        if (a.count < 1 || a.intervalSeconds < 0 ||
            (a.exposureSeconds && (*a.exposureSeconds < kExposureLowerLimit ||
                                   *a.exposureSeconds > kExposureUpperLimit)) ||
            (a.fileFormat && (*a.fileFormat < 0 || *a.fileFormat > 5))) {
            std::abort();
        }
    }
    for (const std::string& arg : args) {
        const std::string quoted = jsonString(arg);
        // Inside the quotes: no raw control byte, no unescaped quote.
        for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
            const auto c = static_cast<unsigned char>(quoted[i]);
            if (c < 0x20 || (c == '"' && quoted[i - 1] != '\\')) {
                std::abort();
            }
            if (c == '\\') {
                ++i;  // the escaped byte
            }
        }
    }
    return 0;
}
