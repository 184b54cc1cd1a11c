// Picture files handed to the file input: every decoder behind it, with and without the
// JPEG 2000 route, must answer an error for damaged data and never read out of bounds; the
// record made of what a file says is bounded too.
#include <cstddef>
#include <cstdint>
#include <span>

#include "flow/file_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const bool jp2 : {false, true}) {
        const lumo::CKroFileInput::Decoded decoded = lumo::CKroFileInput::DecodeBytes(bytes, jp2);
        if (decoded.subCode == 0 && decoded.picture.isNull()) {
            __builtin_trap();  // success must bring a picture
        }
        // The picture's record: calibration from the TIFF tags or the capture text.
        (void)lumo::CKroFileInput::RecordOf("f.tif", decoded, decoded.texts);
    }
    return 0;
}
