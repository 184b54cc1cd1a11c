#include <cstddef>
#include <cstdint>
#include <string>

#include "app/instance_message.h"

// Whatever arrives on the instance socket: a message parsed is written again and read back the
// same, and every path it names is absolute.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool refused = false;
    const auto message = lumo::ParseInstanceMessage(text, refused);
    if (!message) {
        return 0;
    }
    for (const std::string& file : message->files) {
        if (file.empty() || file.front() != '/' || file.find('\0') != std::string::npos) {
            __builtin_trap();
        }
    }
    const auto again = lumo::ParseInstanceMessage(lumo::FormatInstanceMessage(*message), refused);
    if (!again || again->files != message->files) {
        __builtin_trap();
    }
    return 0;
}
