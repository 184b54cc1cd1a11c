// The capture-text reader over arbitrary comment fields, and the builder over arbitrary texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/exif_texts.h"
#include "output/capture_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A null data pointer is read as empty text instead of building a string from it.
    const std::string text(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0);
    // The text is split at its middle: the first half feeds the dates and the maker note, and the
    // rest feeds the user comment. For example, 7 bytes split into 3 and 4.
    const std::size_t half = text.size() / 2;
    lumo::ExifFields fields;
    fields.dateTimeOriginal = text.substr(0, half);
    fields.dateTimeDigitized = fields.dateTimeOriginal;
    fields.exposureTime = lumo::ExifRational{1, static_cast<std::uint32_t>(size)};
    fields.makerNote =
        std::vector<std::uint8_t>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(half));
    fields.userComment =
        std::vector<std::uint8_t>(text.begin() + static_cast<std::ptrdiff_t>(half), text.end());
    (void)lumo::textsFromExif(fields);

    lumo::CaptureTextInput in;
    in.source = size % 2 ? lumo::CaptureTextInput::Source::Opened
                         : lumo::CaptureTextInput::Source::Captured;
    in.fileName = text;
    in.openedModeText = text;
    in.calibration = lumo::calibrationFromText(text);
    // size mod 7 runs 0 to 6, so resizeCode covers -1 to 5.
    in.resizeCode = static_cast<int>(size % 7) - 1;
    in.sensitivity = static_cast<int>(size);
    in.width = static_cast<int>(size * 977);
    // Width grows with size while height is zero or negative, so the builder sees out-of-range
    // dimensions.
    in.height = -static_cast<int>(size);
    in.exposure = lumo::exposureFraction(static_cast<std::uint32_t>(size * 2654435761u), 16020);
    in.dateTaken = text;
    const lumo::CaptureTexts built = lumo::buildCaptureTexts(in);
    // The built texts are read back through the Exif path, so both directions run on the same
    // input.
    const auto read = lumo::textsFromExif(lumo::captureExifFields(built));
    (void)read;
    return 0;
}
