#include "imaging/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace lumo {
namespace {

struct ReadState {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::vector<png_bytep> rows;
    bool pixelsRead = false;
    std::size_t allocationLimit = 0;
    char message[128] = {};
};

// The most a chunk's data may take: no uncompressed chunk holds more than the file, and none we
// keep needs more than a few megabytes.
constexpr std::size_t kChunkCap = 8 * 1024 * 1024;
// Two rows of the widest picture we accept at 64 bits a pixel, with libpng's margin.
constexpr std::size_t kRowBuffersCap = 2 * (static_cast<std::size_t>(Image::kMaxSide) * 8 + 64);

// libpng only warns when a chunk's declared length passes the chunk limit and then allocates
// that length anyway, before finding the file short; refusing here bounds every allocation.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    const auto* state = static_cast<const ReadState*>(png_get_mem_ptr(png));
    if (size > state->allocationLimit) {
        return nullptr;
    }
    return std::malloc(size);
}

void release(png_structp, png_voidp pointer) {
    std::free(pointer);
}

// libpng's default error handler would print and then end the process if no jump is set; this
// one keeps the text and jumps back to the decoder.
[[noreturn]] void onError(png_structp png, png_const_charp text) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", text);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > state->bytes.size() - state->at) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, state->bytes.data() + state->at, length);
    state->at += length;
}

enum class Step { Ok, Corrupt, TooLarge, OutOfMemory };

// Kept free of objects with destructors: longjmp returns into this frame.
Step decode(ReadState& state, Image* image, std::vector<std::uint8_t>* exif) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, onError, onWarning,
                                               &state, allocate, release);
    if (png == nullptr) {
        return Step::OutOfMemory;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Step::OutOfMemory;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // Damage after the last pixel row (a lost end chunk) costs nothing of the picture.
        return state.pixelsRead ? Step::Ok : Step::Corrupt;
    }
    png_set_read_fn(png, &state, readBytes);
    // Sizes are checked against Image's caps below, before anything is allocated by width, so
    // they are reported as too large rather than damaged.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only eXIf is read of the ancillary chunks; the rest (compressed texts and profiles
    // among them) are skipped unread, as no transform here uses them.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static constexpr png_byte kExif[] = "eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kExif, 1);
    png_set_chunk_cache_max(png, 16);
    png_set_chunk_malloc_max(png, std::min(kChunkCap, state.bytes.size()));
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
    const PixelFormat format = grey ? PixelFormat::Gray8 : PixelFormat::BGR24;
    if (!Image::sizeAcceptable(width, height, format)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Step::TooLarge;
    }
    png_set_scale_16(png);
    png_set_strip_alpha(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (grey) {
        png_set_expand_gray_1_2_4_to_8(png);
    } else {
        png_set_bgr(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * (grey ? 1 : 3)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Step::Corrupt;
    }
    *image = Image::create(static_cast<int>(width), static_cast<int>(height), format);
    if (image->isNull()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Step::OutOfMemory;
    }
    try {
        state.rows.resize(height);  // owned by the caller's frame, which a jump does not skip
    } catch (const std::bad_alloc&) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Step::OutOfMemory;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        state.rows[y] = image->row(static_cast<int>(y));
    }
    png_read_image(png, state.rows.data());
    state.pixelsRead = true;
#ifdef PNG_eXIf_SUPPORTED
    png_uint_32 exifLength = 0;
    png_bytep exifBytes = nullptr;
    png_read_end(png, info);
    if (png_get_eXIf_1(png, info, &exifLength, &exifBytes) != 0 && exifBytes != nullptr) {
        exif->assign(exifBytes, exifBytes + exifLength);
    }
#endif
    png_destroy_read_struct(&png, &info, nullptr);
    return Step::Ok;
}

}  // namespace

DecodeResult decodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return decodeFailure(CodecStatus::UnknownFormat, "not a PNG file");
    }
    ReadState state;
    state.bytes = bytes;
    state.allocationLimit = std::max(std::min(kChunkCap, bytes.size()), kRowBuffersCap);
    DecodeResult result;
    std::vector<std::uint8_t> exif;
    switch (decode(state, &result.image, &exif)) {
        case Step::Ok:
            break;
        case Step::Corrupt:
            return decodeFailure(CodecStatus::Corrupt,
                                 state.message[0] != '\0' ? state.message : "damaged PNG data");
        case Step::TooLarge:
            return decodeFailure(CodecStatus::TooLarge, "picture too large");
        case Step::OutOfMemory:
            return decodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    if (!exif.empty()) {
        result.exif = parseExifTiff(exif);
    }
    // The header's bit depth (signature, IHDR length and type, width, height, then depth).
    result.deepSource = bytes.size() > 24 && bytes[24] > 8;
    return result;
}

}  // namespace lumo
