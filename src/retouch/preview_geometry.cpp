/*
 * Computes the retouch preview's numbers: how a picture is scaled into the 686 x 512 preview, how
 * preview lengths map back to picture pixels, the size texts, and colour samples read from the
 * picture's pixel rows. previewScale gives the scale that previewSide and picturePixels then use
 * in opposite directions, and cropLargeEnough judges a crop by the same scale. fieldValue turns a
 * field's text into a bounded number.
 */
#include "retouch/preview_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "document/length_units.h"

namespace lumo {

// The smaller ratio keeps both sides inside the preview: 2000 x 1000 gives min(0.512, 0.343) =
// 0.343, so the width fills 686.
double previewScale(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0.0;
    }
    return std::min(static_cast<double>(kPreviewHeight) / height,
                    static_cast<double>(kPreviewWidth) / width);
}

int previewSide(int side, double scale) {
    return std::max(1, static_cast<int>(side * scale));
}

std::string sizeText(int width, int height, int bitsPerPixel) {
    // Counted in double so large sizes cannot overflow int: 1000 x 1000 at 24 bits is 3,000,000
    // bytes, about 2.86MB.
    const double megabytes =
        static_cast<double>(width) * height * bitsPerPixel / 8.0 / 1024.0 / 1024.0;
    char text[64];
    std::snprintf(text, sizeof text, "%6d x %6d    %5.2fMB", width, height, megabytes);
    return text;
}

double factorForChoice(int choice) {
    // The size choices are the reduction codes of saving reduced.
    return resizeFactorOfCode(choice);
}

int sizeForChoice(int side, int choice) {
    return static_cast<int>(side * factorForChoice(choice));
}

int picturePixels(double previewLength, double scale) {
    if (!(scale > 0.0)) {
        return 0;
    }
    // Both truncations drop fractions: 171.9 preview units at scale 0.5 reads 171 / 0.5 = 342
    // pixels.
    return static_cast<int>(std::trunc(std::trunc(previewLength) / scale));
}

bool cropLargeEnough(const PreviewRect& crop, double scale) {
    return scale > 0.0 && (crop.width / scale >= 100.0 || crop.height / scale >= 100.0);
}

SampleColour samplePoint(const Image& picture, double x, double y) {
    if (picture.isNull() || !std::isfinite(x) || !std::isfinite(y)) {
        return {};
    }
    // Clamping the double first keeps the int cast in range; the outer clamp holds the point on
    // the last column or row.
    const int px = std::clamp(static_cast<int>(std::clamp(x, 0.0, 1e9)), 0, picture.width() - 1);
    const int py = std::clamp(static_cast<int>(std::clamp(y, 0.0, 1e9)), 0, picture.height() - 1);
    const std::uint8_t* p = picture.row(py) + px * picture.bytesPerPixel();
    if (picture.format() == PixelFormat::Gray8) {
        return {p[0], p[0], p[0]};
    }
    // The byte at offset 2 is taken as red and the byte at offset 0 as blue.
    return {p[2], p[1], p[0]};
}

SampleColour sampleArea(const Image& picture, const PreviewRect& area) {
    if (picture.isNull()) {
        return {};
    }
    auto whole = [](double v) {
        return std::isfinite(v) ? std::clamp(std::trunc(v), -1e9, 1e9) : 0;
    };
    // Edges are truncated and held within ±1e9 in 64 bits, so left + width cannot overflow before
    // it is clipped to the picture.
    const auto left = static_cast<std::int64_t>(whole(area.left));
    const auto top = static_cast<std::int64_t>(whole(area.top));
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(
        left + static_cast<std::int64_t>(whole(area.width)), picture.width());
    const std::int64_t y1 = std::min<std::int64_t>(
        top + static_cast<std::int64_t>(whole(area.height)), picture.height());
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    std::uint64_t sum[3] = {0, 0, 0};
    const int bpp = picture.bytesPerPixel();
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* p = picture.row(static_cast<int>(y)) + x0 * bpp;
        for (std::int64_t x = x0; x < x1; ++x, p += bpp) {
            sum[0] += p[0];
            // One-byte pixels add their one byte to all three sums; three-byte pixels add each
            // byte to its own sum.
            sum[1] += p[bpp == 3 ? 1 : 0];
            sum[2] += p[bpp == 3 ? 2 : 0];
        }
    }
    const auto count = static_cast<std::uint64_t>((x1 - x0) * (y1 - y0));
    return {static_cast<int>(sum[2] / count), static_cast<int>(sum[1] / count),
            static_cast<int>(sum[0] / count)};
}

std::optional<double> fieldValue(const std::string& text, double low, double high) {
    if (text.empty() || text == "." || text == "-") {
        return std::nullopt;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t')) {
        ++begin;
    }
    if (begin != end && *begin == '+') {
        ++begin;
    }
    double value = 0.0;
    // Leading spaces, tabs and one plus sign are skipped first; text after the number is ignored.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc{} || !std::isfinite(value)) {
        // A number too large reads as the bound on its side ("-1e999" gives low); text with no
        // number reads 0, which the clamp lifts to low when low is above 0.
        value = ec == std::errc::result_out_of_range && begin != end && *begin == '-' ? low
                : ec == std::errc::result_out_of_range                                ? high
                                                                                      : 0.0;
    }
    (void)ptr;
    return std::clamp(value, low, high);
}

}  // namespace lumo
