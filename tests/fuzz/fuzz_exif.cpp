// The Exif reader over arbitrary bytes, both as a TIFF-structured block and as an APP1 payload;
// whatever it reads must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "imaging/exif_block.h"
#include "imaging/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kEmpty = 0;
    const std::span<const std::uint8_t> bytes(data ? data : &kEmpty, data ? size : 0);
    (void)lumo::parseJpegExifPayload(bytes);
    (void)lumo::readExifFields(bytes);
    if (const auto fields = lumo::parseExifTiff(bytes)) {
        lumo::ExifFields clean = *fields;
        clean.exifVersion.resize(4, '0');
        for (auto* text : {&clean.dateTimeOriginal, &clean.dateTimeDigitized}) {
            if (*text &&
                (text->value().size() > 63 || text->value().find('\0') != std::string::npos)) {
                text->reset();
            }
        }
        const auto again = lumo::parseExifTiff(lumo::buildExifTiff(clean));
        if (!again || !(*again == clean)) {
            std::abort();
        }
    }
    return 0;
}
