/*
 * Wires CTrueImage2 to its own header, checks the frame size the driver describes and gives the
 * image its own pixel block. TrimStill copies a trim rectangle out of a bottom-up 24-bit frame
 * into packed rows.
 */
#include "camera/frame_image.h"

#include <cstring>
#include <new>

namespace lumo {

CTrueImage2::CTrueImage2(std::uint32_t captureMode) {
    // Points the frame at the image's own header, so the driver fills both the header and the
    // frame through frame().
    frame_.header = &header_;
    frame_.captureMode = captureMode;
}

bool CTrueImage2::describedSanely() const {
    // The sides are capped before any multiplication, and the row length must match exactly. For
    // example, width 686 needs (686*24+31)/32*4 = 2060 bytes per line.
    return frame_.width > 0 && frame_.height > 0 && frame_.width <= kMaxSide &&
           frame_.height <= kMaxSide && frame_.bytesPerLine == BitmapRowLength(frame_.width);
}

std::size_t CTrueImage2::byteSize() const {
    if (!describedSanely()) {
        return 0;
    }
    return static_cast<std::size_t>(frame_.bytesPerLine) * static_cast<std::size_t>(frame_.height);
}

bool CTrueImage2::createPixels() {
    const std::size_t bytes = byteSize();
    if (bytes == 0) {
        return false;
    }
    // nothrow new returns null on failure; reset stores that null, and the return below reports it
    // as false. Any earlier own block is freed here.
    own_.reset(new (std::nothrow) std::uint8_t[bytes]);
    frame_.pixels = own_.get();
    return own_ != nullptr;
}

bool TrimStill(const SenslinkFrame& frame, const RectL& trim, std::uint8_t* destination) {
    if (frame.pixels == nullptr || destination == nullptr || trim.left < 0 || trim.top < 0 ||
        trim.left >= trim.right || trim.top >= trim.bottom || trim.right > frame.width ||
        trim.bottom > frame.height || frame.bytesPerLine < BitmapRowLength(frame.width)) {
        return false;
    }
    // For example, a trim of {2, 1, 6, 4} copies 4 pixels * 3 = 12 bytes per row over 3 rows,
    // starting at memory row height - 4.
    const std::size_t rowBytes = static_cast<std::size_t>(trim.right - trim.left) * 3;
    const int rows = trim.bottom - trim.top;
    // Memory row 0 is the bottom picture row: the trim's bottom picture row (trim.bottom - 1)
    // sits in memory row frame.height - trim.bottom.
    const std::uint8_t* source =
        frame.pixels +
        static_cast<std::ptrdiff_t>(frame.height - trim.bottom) * frame.bytesPerLine +
        static_cast<std::ptrdiff_t>(trim.left) * 3;
    for (int r = 0; r < rows; ++r) {
        std::memcpy(destination + static_cast<std::size_t>(r) * rowBytes,
                    source + static_cast<std::ptrdiff_t>(r) * frame.bytesPerLine, rowBytes);
    }
    return true;
}

}  // namespace lumo
