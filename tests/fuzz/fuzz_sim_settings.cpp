// The simulated camera's settings text comes from a file anyone can edit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "senslink/sim_control.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumo::sim::Settings s;
    std::string error;
    const std::string_view text =
        size ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
    lumo::sim::parseSettings(text, s, &error);
    return 0;
}
