#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumo {

enum class PixelFormat : std::uint8_t { BGR24, Gray8 };

// A device-independent bitmap: rows padded to 4 bytes and stored bottom-up, so memory row 0
// is the bottom picture row. Copies share the pixels (a buffer slot and its holders see the
// same bitmap); clone() makes an independent copy.
class Image {
public:
    // Largest picture accepted anywhere: generous for 4116 x 3072 shots and merges, small
    // enough that width * height * channels never overflows and a hostile header cannot ask
    // for gigabytes.
    static constexpr std::int64_t kMaxPixels = 256LL * 1024 * 1024;
    static constexpr int kMaxSide = 65535;

    Image() = default;

    // Zero-filled picture; a null Image when a side is not positive, the size is beyond the
    // caps or memory is short. Never throws.
    static Image create(int width, int height, PixelFormat format);

    // Bytes per row for the given width: ((bits * width + 31) / 32) * 4; 0 when out of range.
    static std::int64_t strideFor(int width, PixelFormat format);
    static int bitsPerPixel(PixelFormat format) { return format == PixelFormat::BGR24 ? 24 : 8; }
    // True when a picture of this size can be created (sides and caps checked in 64 bits).
    static bool sizeAcceptable(std::int64_t width, std::int64_t height, PixelFormat format);

    bool isNull() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == PixelFormat::BGR24 ? 3 : 1; }
    int bitsPerPixel() const { return bitsPerPixel(format_); }
    int stride() const { return stride_; }
    std::size_t byteSize() const { return static_cast<std::size_t>(stride_) * height_; }

    // Whole block in memory order (bottom row first).
    std::uint8_t* bits() { return pixels_.get(); }
    const std::uint8_t* bits() const { return pixels_.get(); }

    // Picture row y counted from the top.
    std::uint8_t* row(int y) { return memRow(height_ - 1 - y); }
    const std::uint8_t* row(int y) const { return memRow(height_ - 1 - y); }
    // Memory row i (0 is the bottom picture row).
    std::uint8_t* memRow(int i) { return pixels_.get() + static_cast<std::ptrdiff_t>(i) * stride_; }
    const std::uint8_t* memRow(int i) const {
        return pixels_.get() + static_cast<std::ptrdiff_t>(i) * stride_;
    }

    Image clone() const;

    // The part of the picture inside the rectangle (top-left origin, picture rows), clamped to
    // the picture; a null Image when nothing of it lies inside.
    Image crop(int left, int top, int width, int height) const;

    // True when both refer to the same pixel block.
    bool sharesPixelsWith(const Image& other) const { return pixels_ && pixels_ == other.pixels_; }

private:
    // A picture whose bytes are zero when `zeroed`, else left for the caller to write.
    static Image allocate(int width, int height, PixelFormat format, bool zeroed);

    std::shared_ptr<std::uint8_t[]> pixels_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    PixelFormat format_ = PixelFormat::BGR24;
};

}  // namespace lumo
