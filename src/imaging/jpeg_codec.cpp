/*
 * Wraps libjpeg(-turbo) for in-memory JPEG encoding and decoding, plus header-only size queries.
 * Each libjpeg call sequence runs in a helper whose setjmp catches library errors through
 * ErrorManager, so failures return a status instead of ending the process. Encoding writes into a
 * growing vector through VectorDestination and can embed an Exif APP1 payload and a centimetre
 * density. Decoding first applies size, scan-count, data-length and colour-space checks, then
 * reads scanlines into an Image and treats any truncation as damage. The public functions check
 * the start-of-image marker, map quality factors and scale choices, and turn helper results into
 * codec results.
 */
#include "imaging/jpeg_codec.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace lumo {
namespace {

// libjpeg's default error handler ends the process; this one jumps back to the caller.
struct ErrorManager {
    // Must stay the first member: libjpeg hands back a jpeg_error_mgr pointer, which onError and
    // onMessage cast to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Set by onMessage and read after each scanline batch; decompress uses it to report
    // truncation.
    bool prematureEnd;
};

void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed; a premature end of data is remembered as damage.
void onMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings. Only the end-of-data and unexpected-marker warnings count;
    // others are ignored silently.
    if (level < 0 &&
        (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)) {
        reinterpret_cast<ErrorManager*>(cinfo->err)->prematureEnd = true;
    }
}

void installErrorManager(ErrorManager& err) {
    // Fills in libjpeg's defaults, then overrides the exit and message hooks. Callers set
    // cinfo.err and call this before jpeg_create_*.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.message[0] = '\0';
    err.prematureEnd = false;
}

// Output straight into a growing vector.
struct VectorDestination {
    // First member, so the cinfo->dest pointer can be cast back to VectorDestination in the three
    // callbacks.
    jpeg_destination_mgr pub;
    std::vector<std::uint8_t>* out;
};

void destInit(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // The buffer is grown to at least 64 KiB. The vector's capacity from reserve does not count,
    // because only size() is used for writing.
    dest->out->resize(std::max<std::size_t>(dest->out->size(), 1 << 16));
    dest->pub.next_output_byte = dest->out->data();
    dest->pub.free_in_buffer = dest->out->size();
}

boolean destEmpty(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // libjpeg calls this only when free_in_buffer is 0, so the whole vector is in use. Doubling
    // from 64 KiB gives 128 KiB, with writing resumed at offset 65536.
    const std::size_t used = dest->out->size();
    dest->out->resize(used * 2);
    dest->pub.next_output_byte = dest->out->data() + used;
    dest->pub.free_in_buffer = dest->out->size() - used;
    return TRUE;
}

void destTerm(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<VectorDestination*>(cinfo->dest);
    // Trims the unused tail, so the vector's size equals the bytes written.
    dest->out->resize(dest->out->size() - dest->pub.free_in_buffer);
}

// Progressive files with thousands of scans cost quadratic time; no real file needs more.
constexpr int kMaxScans = 1000;

void onProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        // Decompressors only. Once a file passes scan 1000, a message is written directly, since
        // no libjpeg message code applies, and decoding aborts through the same jump as library
        // errors.
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->message, JMSG_LENGTH_MAX, "%s", "too many scans");
            std::longjmp(err->jump, 1);
        }
    }
}

// A libjpeg quality of 90 or more corresponds to a quality factor of 10 or less.
constexpr int kFullChromaQuality = 90;

// Kept free of objects with destructors: longjmp returns into this frame.
bool compress(const Image& image, int quality, const std::vector<std::uint8_t>* app1,
              const TiffResolution* resolution, std::vector<std::uint8_t>* out, char* message) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    VectorDestination dest;
    cinfo.err = &err.pub;
    installErrorManager(err);
    // Library errors land here with cinfo possibly half built; destroying it frees libjpeg's
    // memory before returning false.
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.out = out;
    dest.pub.init_destination = destInit;
    dest.pub.empty_output_buffer = destEmpty;
    dest.pub.term_destination = destTerm;
    cinfo.dest = &dest.pub;

    const bool grey = image.format() == PixelFormat::Gray8;
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = grey ? 1 : 3;
    // JCS_EXT_BGR lets libjpeg-turbo read the image's BGR rows directly without conversion.
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Defaults must come after the colour space and component count, because jpeg_set_defaults
    // derives sampling and tables from them. The settings that follow override those defaults.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Only centimetre resolutions that fit libjpeg's 16-bit density fields are written. Other
    // units or values leave the default density.
    if (resolution != nullptr && resolution->unit == TiffResolution::Unit::Centimetre &&
        resolution->pixelsPerUnit >= 1.0 && resolution->pixelsPerUnit <= 65535.0) {
        cinfo.density_unit = 2;  // dots per centimetre
        cinfo.X_density = static_cast<UINT16>(std::lround(resolution->pixelsPerUnit));
        cinfo.Y_density = cinfo.X_density;
    }
    if (!grey && quality >= kFullChromaQuality) {
        // Stained specimens have fine colour detail: the high qualities keep full chroma.
        for (int c = 0; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
    }
    cinfo.dct_method = JDCT_ISLOW;
    // The Exif marker must be written after start and before any scanline, so it follows the JFIF
    // header.
    jpeg_start_compress(&cinfo, TRUE);
    if (app1 != nullptr) {
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1->data(), static_cast<unsigned>(app1->size()));
    }
    constexpr int kBatch = 16;
    JSAMPROW rows[kBatch];
    while (cinfo.next_scanline < cinfo.image_height) {
        int n = 0;
        for (; n < kBatch && cinfo.next_scanline + n < cinfo.image_height; ++n) {
            // libjpeg takes non-const row pointers but only reads them during compression.
            rows[n] = const_cast<JSAMPROW>(image.row(static_cast<int>(cinfo.next_scanline) + n));
        }
        jpeg_write_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
    }
    // Finishing flushes the last data and calls destTerm, which trims the vector to the bytes
    // written.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

enum class DecodeStep { Ok, Failed, TooLarge, Unsupported };

DecodeStep decompress(std::span<const std::uint8_t> bytes, int scaleDenominator, Image* image,
                      std::vector<std::uint8_t>* app1, char* message) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    cinfo.err = &err.pub;
    installErrorManager(err);
    // Header or data errors, and the scan limit from onProgress, all return here as Failed with
    // the formatted message.
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&cinfo);
        return DecodeStep::Failed;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    // Bounds libjpeg's own working memory (coefficient buffers of progressive files).
    cinfo.mem->max_memory_to_use = 1024L * 1024 * 1024;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // APP1 markers must be requested before the header is read, or libjpeg discards them. 0xFFFF
    // keeps whole segments.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);

    // Only the first APP1 segment starting with "Exif\0\0" is kept; other APP1 data is ignored.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            app1->assign(m->data, m->data + m->data_length);
            break;
        }
    }
    // Checked on the full declared size, before scaling, so an oversized picture is refused
    // without allocation.
    if (!Image::sizeAcceptable(cinfo.image_width, cinfo.image_height, PixelFormat::BGR24)) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStep::TooLarge;
    }
    // Sequential Huffman data spends at least one bit on every block: a file too short for the
    // size it declares is damaged, and its picture is never allocated.
    if (!cinfo.progressive_mode && !cinfo.arith_code) {
        std::uint64_t blocks = 0;
        for (int c = 0; c < cinfo.num_components; ++c) {
            blocks += static_cast<std::uint64_t>(cinfo.comp_info[c].width_in_blocks) *
                      cinfo.comp_info[c].height_in_blocks;
        }
        // One bit per block is the minimum. A 1000 by 1000 greyscale picture has 125 * 125 = 15625
        // blocks, so a 1000-byte file (8000 bits) is rejected.
        if (blocks > static_cast<std::uint64_t>(bytes.size()) * 8) {
            std::snprintf(message, JMSG_LENGTH_MAX, "%s", "truncated or damaged data");
            jpeg_destroy_decompress(&cinfo);
            return DecodeStep::Failed;
        }
    }
    PixelFormat format = PixelFormat::BGR24;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.out_color_space = JCS_GRAYSCALE;
            format = PixelFormat::Gray8;
            break;
        case JCS_YCbCr:
        case JCS_RGB:
            cinfo.out_color_space = JCS_EXT_BGR;
            break;
        // Other colour spaces, such as CMYK or YCCK, are refused rather than converted.
        default:
            jpeg_destroy_decompress(&cinfo);
            return DecodeStep::Unsupported;
    }
    cinfo.scale_num = 1;
    // scaleDenominator is one of 1, 2, 4 or 8; decodeJpeg ensures this.
    cinfo.scale_denom = static_cast<unsigned>(scaleDenominator);
    // Computes the reduced output size, so the Image is allocated at that size rather than the
    // full one.
    jpeg_calc_output_dimensions(&cinfo);
    *image = Image::create(static_cast<int>(cinfo.output_width),
                           static_cast<int>(cinfo.output_height), format);
    // A failed allocation is reported as TooLarge, which decodeJpeg maps to "picture too large".
    if (image->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStep::TooLarge;
    }
    jpeg_start_decompress(&cinfo);
    constexpr int kBatch = 16;
    JSAMPROW rows[kBatch];
    while (cinfo.output_scanline < cinfo.output_height) {
        int n = 0;
        for (; n < kBatch && cinfo.output_scanline + n < cinfo.output_height; ++n) {
            rows[n] = image->row(static_cast<int>(cinfo.output_scanline) + n);
        }
        // A zero-row read or a premature-end warning stops the loop; the truncated test below then
        // decides the outcome.
        if (jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n)) == 0 ||
            err.prematureEnd) {
            break;
        }
    }
    // libjpeg pads a truncated file with grey and only warns; that counts as damage here.
    const bool truncated = cinfo.output_scanline < cinfo.output_height || err.prematureEnd;
    // Aborting rather than finishing avoids reading the rest of the file, which may be missing.
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (truncated) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", "truncated or damaged data");
        return DecodeStep::Failed;
    }
    return DecodeStep::Ok;
}

bool readDimensions(std::span<const std::uint8_t> bytes, int* width, int* height) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.pub;
    installErrorManager(err);
    // Any header error simply gives false; no message is kept.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    *width = static_cast<int>(cinfo.image_width);
    *height = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<std::pair<int, int>> jpegDimensions(std::span<const std::uint8_t> bytes) {
    // Requires the start-of-image marker before libjpeg is involved.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    if (!readDimensions(bytes, &width, &height)) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

int jpegQualityForFactor(int qualityFactor) {
    // Inverts the factor: 0 gives quality 100 and 10 gives 90. Factors of 99 or more give 1, and
    // negative factors give 100.
    return std::clamp(100 - qualityFactor, 1, 100);
}

EncodeResult encodeJpeg(const Image& image, int qualityFactor, const ExifFields* exif,
                        const TiffResolution* resolution) {
    if (image.isNull()) {
        return encodeFailure(CodecStatus::EncodeFailed, "no picture");
    }
    std::vector<std::uint8_t> app1;
    if (exif != nullptr) {
        app1 = buildJpegExifPayload(*exif);
    }
    EncodeResult result;
    char message[JMSG_LENGTH_MAX] = {};
    // Roughly the size of a Fine file, so the buffer seldom grows.
    result.bytes.reserve(image.byteSize() / 4 + 65536);
    // With no Exif fields no APP1 marker is written. An empty payload still produces a marker when
    // exif is given.
    if (!compress(image, jpegQualityForFactor(qualityFactor), exif ? &app1 : nullptr, resolution,
                  &result.bytes, message)) {
        return encodeFailure(CodecStatus::EncodeFailed, message);
    }
    return result;
}

DecodeResult decodeJpeg(std::span<const std::uint8_t> bytes, int scaleDenominator) {
    // Any unsupported denominator, such as 3 or 0, is treated as 1, so the picture is decoded at
    // full size.
    if (scaleDenominator != 1 && scaleDenominator != 2 && scaleDenominator != 4 &&
        scaleDenominator != 8) {
        scaleDenominator = 1;
    }
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return decodeFailure(CodecStatus::UnknownFormat, "not a JPEG file");
    }
    DecodeResult result;
    std::vector<std::uint8_t> app1;
    char message[JMSG_LENGTH_MAX] = {};
    switch (decompress(bytes, scaleDenominator, &result.image, &app1, message)) {
        case DecodeStep::Ok:
            break;
        case DecodeStep::TooLarge:
            return decodeFailure(CodecStatus::TooLarge, "picture too large");
        case DecodeStep::Unsupported:
            return decodeFailure(CodecStatus::Unsupported, "unsupported colour space");
        case DecodeStep::Failed:
            return decodeFailure(CodecStatus::Corrupt, message);
    }
    // Exif is parsed only when the decoder found an Exif APP1 segment; otherwise result.exif stays
    // untouched.
    if (!app1.empty()) {
        result.exif = parseJpegExifPayload(app1);
    }
    return result;
}

int jpegScaleDenominatorFor(int width, int height, int minWidth, int minHeight) {
    int denominator = 1;
    // Picks the largest reduction whose rounded-up sizes still meet both minimums. For 4000 by
    // 3000 with a minimum of 600 by 400: 2 and 4 pass (1000 by 750), but 8 gives 500, which is
    // below 600, so the result is 4.
    for (int d : {2, 4, 8}) {
        // libjpeg rounds reduced sizes up.
        if ((width + d - 1) / d >= minWidth && (height + d - 1) / d >= minHeight) {
            denominator = d;
        }
    }
    return denominator;
}

}  // namespace lumo
