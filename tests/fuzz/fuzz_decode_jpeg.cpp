// Decoding arbitrary bytes must end in a picture or an error, never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <span>

#include "decode_rule.h"
#include "imaging/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kEmpty = 0;
    if (data == nullptr) {
        data = &kEmpty;
    }
    lumo::fuzz::requirePictureOrError(
        lumo::decodeJpeg(std::span<const std::uint8_t>(data, size), 1));
    lumo::fuzz::requirePictureOrError(
        lumo::decodeJpeg(std::span<const std::uint8_t>(data, size), 8));
    lumo::jpegDimensions(std::span<const std::uint8_t>(data, size));
    return 0;
}
