#include <cstddef>
#include <cstdint>
#include <string_view>

#include "library/drive_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto mounts = lumo::parseMounts(text);
    for (const lumo::MountEntry& entry : mounts) {
        // A field never grows by decoding, and holds no separator of the table.
        if (entry.device.size() > size || entry.mountPoint.size() > size || entry.type.empty()) {
            __builtin_trap();
        }
    }
    lumo::userMounts(mounts);
    return 0;
}
