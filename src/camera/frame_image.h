#pragma once

// CTrueImage2: the frame image a driver call fills. The driver describes the frame a readout
// rectangle yields (geometry and bitmap header), then writes its pixels into the buffer the
// image points to: either the image's own block or a caller's buffer lent to it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "senslink/senslink.h"

namespace lumo {

class CTrueImage2 {
public:
    // Largest side a driver may describe; far above the fine geometry, far below overflow.
    static constexpr int kMaxSide = 16384;

    explicit CTrueImage2(std::uint32_t captureMode = 0);
    CTrueImage2(const CTrueImage2&) = delete;
    CTrueImage2& operator=(const CTrueImage2&) = delete;

    SenslinkFrame* frame() { return &frame_; }
    const SenslinkFrame& description() const { return frame_; }

    // True when the driver described a 24-bit frame of sane size with the bitmap row length.
    bool describedSanely() const;
    // Bytes the described frame takes (bytes per line times height); 0 when not sane.
    std::size_t byteSize() const;
    // Gives the image its own block for the described frame; false when the description is
    // not sane or memory is short.
    bool createPixels();
    // Lends a caller's buffer as the pixel block; the image never frees it.
    void lendPixels(std::uint8_t* buffer) { frame_.pixels = buffer; }

private:
    SenslinkBitmapHeader header_{};
    SenslinkFrame frame_{};
    std::unique_ptr<std::uint8_t[]> own_;
};

// Row length of a 24-bit bitmap row of the given width, padded to 4 bytes.
constexpr std::int64_t BitmapRowLength(std::int64_t width) {
    return ((width * 24 + 31) / 32) * 4;
}

// Copies the trim rectangle (picture coordinates, top-left origin) out of a described frame
// into packed rows of 3 * width bytes, both bottom row first. False, copying nothing, when
// the rectangle is empty or not inside the frame.
bool TrimStill(const SenslinkFrame& frame, const RectL& trim, std::uint8_t* destination);

}  // namespace lumo
