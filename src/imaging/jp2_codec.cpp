/*
 * Encodes and decodes JPEG 2000 pictures with OpenJPEG entirely in memory. MemoryStream and the
 * four stream callbacks let the library read from a byte span or append to a vector, with one
 * position shared by reads, writes, skips and seeks. Each codec's error handler keeps the first
 * library error message in a local string that becomes the failure text; warnings and information
 * are dropped. Codec, stream and image are each held by a unique_ptr with a matching deleter, so
 * early returns release them.
 */
#include "imaging/jp2_codec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace lumo {
namespace {

// Exactly one of out and in is used. out is set when encoding, and in holds the bytes when
// decoding. The null test on out tells the callbacks which direction they serve.
struct MemoryStream {
    std::vector<std::uint8_t>* out = nullptr;
    std::span<const std::uint8_t> in;
    std::uint64_t pos = 0;
    // Writes can push the size past the old end, so while encoding the current size is read from
    // the vector itself.
    std::uint64_t size() const { return out ? out->size() : in.size(); }
};

OPJ_SIZE_T readProc(void* buffer, OPJ_SIZE_T size, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    if (s->pos >= s->in.size()) {
        // All bits set is OpenJPEG's end-of-stream result, returned once pos reaches the end of
        // the input.
        return static_cast<OPJ_SIZE_T>(-1);
    }
    // A short read at the tail returns only what remains. For example, 100 bytes asked at pos 990
    // of 1000 gives 10.
    const std::uint64_t n = std::min<std::uint64_t>(size, s->in.size() - s->pos);
    std::memcpy(buffer, s->in.data() + s->pos, n);
    s->pos += n;
    return static_cast<OPJ_SIZE_T>(n);
}

OPJ_SIZE_T writeProc(void* buffer, OPJ_SIZE_T size, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    // Writes may land past the current end after a forward skip or seek, so the vector is grown to
    // cover the gap before copying.
    const std::uint64_t end = s->pos + size;
    if (end > s->out->size()) {
        s->out->resize(end);
    }
    std::memcpy(s->out->data() + s->pos, buffer, size);
    s->pos = end;
    return size;
}

OPJ_OFF_T skipProc(OPJ_OFF_T count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    const auto target = static_cast<std::int64_t>(s->pos) + count;
    // Reading refuses positions beyond the input or before zero. Writing allows any forward
    // target, because the next write resizes the vector.
    if (target < 0 || (s->out == nullptr && static_cast<std::uint64_t>(target) > s->size())) {
        return -1;
    }
    s->pos = static_cast<std::uint64_t>(target);
    return count;
}

OPJ_BOOL seekProc(OPJ_OFF_T offset, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    if (offset < 0 || (s->out == nullptr && static_cast<std::uint64_t>(offset) > s->size())) {
        return OPJ_FALSE;
    }
    s->pos = static_cast<std::uint64_t>(offset);
    return OPJ_TRUE;
}

void onError(const char* message, void* user) {
    auto* text = static_cast<std::string*>(user);
    // Only the first error is kept, since later messages usually follow from it. Trailing newlines
    // are stripped so the text fits a single-line failure message.
    if (text->empty()) {
        *text = message;
        while (!text->empty() && text->back() == '\n') {
            text->pop_back();
        }
    }
}

void onQuiet(const char*, void*) {}

struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

int threadCount(int threads) {
    if (threads > 0) {
        return threads;
    }
    // hardware_concurrency may report 0, so at least one thread is used; a positive request is
    // taken as given.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void setHandlers(opj_codec_t* codec, std::string* error) {
    opj_set_error_handler(codec, onError, error);
    opj_set_warning_handler(codec, onQuiet, nullptr);
    opj_set_info_handler(codec, onQuiet, nullptr);
}

constexpr std::uint8_t kJp2Signature[12] = {0,   0,   0,    0x0C, 'j',  'P',
                                            ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::uint8_t kCodestreamSignature[4] = {0xFF, 0x4F, 0xFF, 0x51};

}  // namespace

EncodeResult encodeJp2(const Image& image, int threads) {
    if (image.isNull()) {
        return encodeFailure(CodecStatus::EncodeFailed, "no picture");
    }
    // Any format other than Gray8 is read as three bytes per pixel in blue, green, red order.
    const bool grey = image.format() == PixelFormat::Gray8;
    const int channels = grey ? 1 : 3;
    const int w = image.width();
    const int h = image.height();

    opj_image_cmptparm_t params[3];
    // Zeroing leaves unused third-entry fields and every offset or other field not set below at
    // zero for greyscale images.
    std::memset(params, 0, sizeof params);
    for (int c = 0; c < channels; ++c) {
        params[c].dx = 1;
        params[c].dy = 1;
        params[c].w = static_cast<OPJ_UINT32>(w);
        params[c].h = static_cast<OPJ_UINT32>(h);
        params[c].prec = 8;
        params[c].sgnd = 0;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> jimage(opj_image_create(
        static_cast<OPJ_UINT32>(channels), params, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
    if (!jimage) {
        return encodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    // The image area starts at the origin, so component sample indices are simply y * w + x.
    jimage->x0 = 0;
    jimage->y0 = 0;
    jimage->x1 = static_cast<OPJ_UINT32>(w);
    jimage->y1 = static_cast<OPJ_UINT32>(h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = image.row(y);
        const std::size_t at = static_cast<std::size_t>(y) * w;
        if (grey) {
            OPJ_INT32* dst = jimage->comps[0].data + at;
            for (int x = 0; x < w; ++x) {
                dst[x] = src[x];
            }
        } else {
            // Component 0 is red, so the BGR bytes are swapped into place: byte 2 to red and byte
            // 0 to blue.
            OPJ_INT32* r = jimage->comps[0].data + at;
            OPJ_INT32* g = jimage->comps[1].data + at;
            OPJ_INT32* b = jimage->comps[2].data + at;
            for (int x = 0; x < w; ++x) {
                b[x] = src[x * 3];
                g[x] = src[x * 3 + 1];
                r[x] = src[x * 3 + 2];
            }
        }
    }

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    // A zero rate with distortion allocation and the reversible wavelet (irreversible 0) gives one
    // lossless quality layer.
    cp.tcp_rates[0] = 0;  // lossless
    cp.cp_disto_alloc = 1;
    cp.irreversible = 0;
    // The reversible colour transform needs three components, so it is off for greyscale.
    cp.tcp_mct = grey ? 0 : 1;
    // Small pictures cannot carry the default number of resolution levels.
    int levels = 1;
    // Resolutions are added while the smaller side still halves to at least one pixel, up to six.
    // For a side of 4: 4>>1=2 gives 2 levels, 4>>2=1 gives 3, and 4>>3=0 stops, so 3 levels. A
    // side of 32 or more reaches 6, and a side of 1 stays at 1.
    while (levels < 6 && (std::min(w, h) >> levels) > 0) {
        ++levels;
    }
    cp.numresolution = levels;

    std::string error;
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec) {
        return encodeFailure(CodecStatus::EncodeFailed, "no JPEG 2000 encoder");
    }
    // The handlers must be set before setup so setup errors are captured in error.
    setHandlers(codec.get(), &error);
    if (!opj_setup_encoder(codec.get(), &cp, jimage.get())) {
        return encodeFailure(CodecStatus::EncodeFailed,
                             error.empty() ? "encoder setup failed" : error);
    }
    opj_codec_set_threads(codec.get(), threadCount(threads));

    EncodeResult result;
    MemoryStream s;
    s.out = &result.bytes;
    // A guess at lossless output size, so the vector seldom reallocates during writeProc.
    result.bytes.reserve(image.byteSize() / 2 + 4096);
    // The final OPJ_FALSE makes this an output stream; a 1 MiB buffer sits between the codec and
    // writeProc.
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(1 << 20, OPJ_FALSE));
    if (!stream) {
        return encodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    opj_stream_set_user_data(stream.get(), &s, nullptr);
    opj_stream_set_write_function(stream.get(), writeProc);
    opj_stream_set_skip_function(stream.get(), skipProc);
    opj_stream_set_seek_function(stream.get(), seekProc);
    // All three steps must succeed in this order. The short-circuit stops at the first failure,
    // whose library message, if any, becomes the failure text.
    if (!opj_start_compress(codec.get(), jimage.get(), stream.get()) ||
        !opj_encode(codec.get(), stream.get()) || !opj_end_compress(codec.get(), stream.get())) {
        return encodeFailure(CodecStatus::EncodeFailed,
                             error.empty() ? "JPEG 2000 encoding failed" : error);
    }
    stream.reset();
    // Output shorter than the 12-byte JP2 signature cannot be a JP2 file, so it is reported as a
    // failure even though every library call succeeded.
    if (result.bytes.size() < sizeof kJp2Signature) {
        return encodeFailure(CodecStatus::EncodeFailed, "JPEG 2000 encoding gave no data");
    }
    return result;
}

DecodeResult decodeJp2(std::span<const std::uint8_t> bytes, int threads) {
    OPJ_CODEC_FORMAT format;
    // The JP2 signature box selects the JP2 file reader. The four-byte codestream signature
    // selects the raw J2K reader, and anything else is rejected without creating a codec.
    if (bytes.size() >= sizeof kJp2Signature &&
        std::memcmp(bytes.data(), kJp2Signature, sizeof kJp2Signature) == 0) {
        format = OPJ_CODEC_JP2;
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), kCodestreamSignature, 4) == 0) {
        format = OPJ_CODEC_J2K;
    } else {
        return decodeFailure(CodecStatus::UnknownFormat, "not a JPEG 2000 file");
    }
    std::string error;
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(format));
    if (!codec) {
        return decodeFailure(CodecStatus::Unsupported, "no JPEG 2000 decoder");
    }
    setHandlers(codec.get(), &error);
    opj_dparameters_t dp;
    opj_set_default_decoder_parameters(&dp);
    if (!opj_setup_decoder(codec.get(), &dp)) {
        return decodeFailure(CodecStatus::Corrupt, error);
    }
    opj_codec_set_threads(codec.get(), threadCount(threads));

    MemoryStream s;
    s.in = bytes;
    // An input stream (OPJ_TRUE) with a 64 KiB buffer. The length is set below so the library
    // knows where the data ends.
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(1 << 16, OPJ_TRUE));
    if (!stream) {
        return decodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    opj_stream_set_user_data(stream.get(), &s, nullptr);
    opj_stream_set_user_data_length(stream.get(), bytes.size());
    opj_stream_set_read_function(stream.get(), readProc);
    opj_stream_set_skip_function(stream.get(), skipProc);
    opj_stream_set_seek_function(stream.get(), seekProc);

    opj_image_t* raw = nullptr;
    // On failure the header reader may already have created an image, so it is destroyed here
    // before returning.
    if (!opj_read_header(stream.get(), codec.get(), &raw)) {
        opj_image_destroy(raw);
        return decodeFailure(CodecStatus::Corrupt, error.empty() ? "bad JPEG 2000 header" : error);
    }
    std::unique_ptr<opj_image_t, ImageDeleter> jimage(raw);
    // The differences are taken in 64 bits, so an origin beyond the far corner gives a negative
    // size that sizeAcceptable can reject instead of a wrapped unsigned value.
    const std::int64_t w = static_cast<std::int64_t>(jimage->x1) - jimage->x0;
    const std::int64_t h = static_cast<std::int64_t>(jimage->y1) - jimage->y0;
    // This check runs on the header alone, so an oversized picture is refused before any tile is
    // decoded.
    if (!Image::sizeAcceptable(w, h, PixelFormat::BGR24)) {
        return decodeFailure(CodecStatus::TooLarge, "picture too large");
    }
    if (jimage->numcomps < 1 || jimage->numcomps > 4) {
        return decodeFailure(CodecStatus::Unsupported, "unsupported number of components");
    }
    // Every component, including ones later ignored, must be full resolution and at most 16 bits.
    for (OPJ_UINT32 c = 0; c < jimage->numcomps; ++c) {
        const opj_image_comp_t& comp = jimage->comps[c];
        if (comp.dx != 1 || comp.dy != 1 || comp.prec < 1 || comp.prec > 16) {
            return decodeFailure(CodecStatus::Unsupported, "subsampled or deep components");
        }
    }
    if (!opj_decode(codec.get(), stream.get(), jimage.get()) ||
        !opj_end_decompress(codec.get(), stream.get())) {
        return decodeFailure(CodecStatus::Corrupt,
                             error.empty() ? "damaged JPEG 2000 data" : error);
    }
    // Two components yield greyscale from the first only. Four yield colour from the first three,
    // ignoring the fourth.
    const int channels = jimage->numcomps >= 3 ? 3 : 1;
    for (int c = 0; c < channels; ++c) {
        const opj_image_comp_t& comp = jimage->comps[c];
        // Decoded components must match the image area exactly, because the copy below indexes
        // them as w by h arrays.
        if (comp.data == nullptr || comp.w != static_cast<OPJ_UINT32>(w) ||
            comp.h != static_cast<OPJ_UINT32>(h)) {
            return decodeFailure(CodecStatus::Corrupt, "incomplete JPEG 2000 data");
        }
    }
    DecodeResult result;
    for (int c = 0; c < channels; ++c) {
        // deepSource is set when any component used has more than 8 bits, telling callers that
        // precision was lost.
        result.deepSource = result.deepSource || jimage->comps[c].prec > 8;
    }
    result.image = Image::create(static_cast<int>(w), static_cast<int>(h),
                                 channels == 1 ? PixelFormat::Gray8 : PixelFormat::BGR24);
    if (result.image.isNull()) {
        return decodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    // Maps one sample to 8 bits. Signed samples are first offset to unsigned, so 8-bit -128
    // becomes 0. Deeper samples are shifted down: 12-bit 4095 >> 4 gives 255. Shallower samples
    // are stretched: 4-bit 7 * 255 / 15 gives 119, and 1-bit 1 gives 255. The clamp catches values
    // outside the declared precision.
    auto to8 = [](const opj_image_comp_t& comp, OPJ_INT32 v) -> std::uint8_t {
        std::int64_t value = v;
        if (comp.sgnd) {
            value += std::int64_t{1} << (comp.prec - 1);
        }
        if (comp.prec > 8) {
            value >>= comp.prec - 8;
        } else if (comp.prec < 8) {
            value = value * 255 / ((std::int64_t{1} << comp.prec) - 1);
        }
        return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
    };
    Image& image = result.image;
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* dst = image.row(y);
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        if (channels == 1) {
            const opj_image_comp_t& comp = jimage->comps[0];
            for (int x = 0; x < image.width(); ++x) {
                dst[x] = to8(comp, comp.data[at + x]);
            }
        } else {
            const opj_image_comp_t* comps = jimage->comps;
            for (int x = 0; x < image.width(); ++x) {
                // Component 2 (blue) goes to byte 0 and component 0 (red) to byte 2, matching
                // BGR24.
                dst[x * 3] = to8(comps[2], comps[2].data[at + x]);
                dst[x * 3 + 1] = to8(comps[1], comps[1].data[at + x]);
                dst[x * 3 + 2] = to8(comps[0], comps[0].data[at + x]);
            }
        }
    }
    return result;
}

}  // namespace lumo
