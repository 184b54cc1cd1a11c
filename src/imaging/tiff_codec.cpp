/*
 * Reads and writes TIFF through libtiff, with every byte going through TiffIo callbacks: a growing
 * vector, a read-only span, or the temporary file of an AtomicFile. Writing puts an optional Exif
 * directory first, then the image directory with uncompressed strips of about 2 MB. A
 * StripPrefetcher converts those strips to RGB order in pooled buffers while the previous strip is
 * written. After libtiff is closed, the exact exposure fraction is patched into the bytes. Reading
 * checks the header, the size cap and the strip table before allocating, then reads plain 8-bit
 * grey and RGB row by row and everything else through a whole RGBA raster.
 */
#include "imaging/tiff_codec.h"

#include "base/atomic_file.h"
#include "imaging/channel_swap.h"
#include "imaging/ome_xml.h"
#include "imaging/strip_prefetcher.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace lumo {
namespace {

// libtiff reads and writes through these callbacks: a growing vector or a file being written,
// or a fixed span when reading.
struct TiffIo {
    virtual ~TiffIo() = default;
    virtual tmsize_t read(void* buf, tmsize_t size) = 0;
    virtual tmsize_t write(const void* buf, tmsize_t size) = 0;
    virtual toff_t seek(toff_t offset, int whence) = 0;
    virtual toff_t size() = 0;
    // Set by onError only while empty, so it holds the first libtiff error of the handle, which
    // the callers use as their failure text.
    std::string error;
};

// Writes when `out` is set, and reads then come back from what has been written so far; otherwise
// it reads from `in`. One `pos` serves reads, writes and seeks.
struct TiffMemoryStream final : TiffIo {
    std::vector<std::uint8_t>* out = nullptr;
    std::span<const std::uint8_t> in;
    std::uint64_t pos = 0;

    toff_t size() override { return out ? out->size() : in.size(); }

    tmsize_t read(void* buf, tmsize_t want) override {
        // At or past the end a read returns 0 bytes; a read near the end returns only what is
        // left.
        if (want <= 0 || pos >= size()) {
            return 0;
        }
        const std::uint64_t n =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(want), size() - pos);
        const std::uint8_t* src = out ? out->data() : in.data();
        std::memcpy(buf, src + pos, n);
        pos += n;
        return static_cast<tmsize_t>(n);
    }

    tmsize_t write(const void* buf, tmsize_t n) override {
        if (out == nullptr || n < 0) {
            return -1;
        }
        const std::uint64_t end = pos + static_cast<std::uint64_t>(n);
        try {
            if (end > out->size()) {
                if (end > out->capacity()) {
                    // Explicit doubling keeps growth amortised over many small libtiff writes.
                    // vector::resize value-initialises, so a gap left by a seek past the end
                    // becomes zero bytes.
                    out->reserve(std::max<std::uint64_t>(end, out->capacity() * 2));
                }
                out->resize(end);
            }
        } catch (const std::bad_alloc&) {
            return -1;
        }
        std::memcpy(out->data() + pos, buf, static_cast<std::size_t>(n));
        pos = end;
        return n;
    }

    toff_t seek(toff_t offset, int whence) override {
        const std::uint64_t base = whence == SEEK_CUR ? pos : whence == SEEK_END ? size() : 0;
        const std::uint64_t target = base + offset;
        // Reading never moves past the end; writing may (the gap is filled on the next write).
        if (out == nullptr && target > size()) {
            return static_cast<toff_t>(-1);
        }
        pos = target;
        return pos;
    }
};

// Straight into the temporary file of an atomic write: no copy of the whole picture in memory.
struct FileStream final : TiffIo {
    explicit FileStream(AtomicFile& f) : file(f) {}
    AtomicFile& file;
    std::uint64_t pos = 0;
    // The highest byte written so far, reported by size(). Reads go back to the file, so libtiff
    // and patchExposureTime can reread what was written.
    std::uint64_t end = 0;

    toff_t size() override { return end; }

    tmsize_t read(void* buf, tmsize_t want) override {
        if (want <= 0 || pos >= end) {
            return 0;
        }
        const std::uint64_t n =
            std::min<std::uint64_t>(static_cast<std::uint64_t>(want), end - pos);
        // A failed file read reports -1 to libtiff rather than a short count.
        if (!file.readAt(pos, buf, static_cast<std::size_t>(n))) {
            return -1;
        }
        pos += n;
        return static_cast<tmsize_t>(n);
    }

    tmsize_t write(const void* buf, tmsize_t n) override {
        if (n < 0 || !file.writeAt(pos, buf, static_cast<std::size_t>(n))) {
            return -1;
        }
        pos += static_cast<std::uint64_t>(n);
        end = std::max(end, pos);
        return n;
    }

    toff_t seek(toff_t offset, int whence) override {
        const std::uint64_t base = whence == SEEK_CUR ? pos : whence == SEEK_END ? end : 0;
        pos = base + offset;
        return pos;
    }
};

// The handle is the TiffIo passed as client data in openStream; each proc below forwards to it.
TiffIo& stream(thandle_t h) {
    return *static_cast<TiffIo*>(h);
}

tmsize_t readProc(thandle_t h, void* buf, tmsize_t size) {
    return stream(h).read(buf, size);
}
tmsize_t writeProc(thandle_t h, void* buf, tmsize_t size) {
    return stream(h).write(buf, size);
}
toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    return stream(h).seek(offset, whence);
}

// Closing the TIFF leaves the stream to its owner; writeTiff still seeks and writes in it after
// the close.
int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t h) {
    return stream(h).size();
}
// Refusing the mapping makes libtiff read everything through readProc.
int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, void*, toff_t) {}

// `user` is the TiffIo given in openStream. vsnprintf cuts messages at 255 characters.
int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
    auto* s = static_cast<TiffIo*>(user);
    if (s != nullptr && s->error.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, fmt, ap);
        s->error = std::string(module ? module : "tiff") + ": " + text;
    }
    return 1;  // handled: nothing printed
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The process-wide handlers are cleared a single time, even when several threads open files at
// once, so messages go only to the per-handle handlers.
void silenceGlobalHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// No single allocation inside libtiff may exceed this (the largest strip or RGBA raster of an
// acceptable picture fits).
constexpr tmsize_t kMaxSingleAlloc = 1024LL * 1024 * 1024;

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr openStream(TiffIo& s, const char* mode) {
    silenceGlobalHandlers();
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (opts == nullptr) {
        return nullptr;
    }
    // An oversized strip or raster then fails inside libtiff with an error rather than being
    // allocated.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &s);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, &s);
    TIFF* t = TIFFClientOpenExt("memory", mode, &s, readProc, writeProc, seekProc, closeProc,
                                sizeProc, mapProc, unmapProc, opts);
    TIFFOpenOptionsFree(opts);
    // A failed open gives an empty TiffPtr, with the reason, if any, in s.error.
    return TiffPtr(t);
}

// Writes the Exif IFD as a custom directory and returns its file offset through `offset`;
// TIFFCreateEXIFDirectory returns 0 on success.
bool writeExifDirectory(TIFF* t, const ExifFields& exif, std::uint64_t* offset) {
    if (TIFFCreateEXIFDirectory(t) != 0) {
        return false;
    }
    std::string version = exif.exifVersion;
    // The version is exactly 4 bytes: "23" becomes "2300", and a longer string is cut to its first
    // four.
    version.resize(4, '0');
    TIFFSetField(t, EXIFTAG_EXIFVERSION, version.data());
    if (exif.dateTimeOriginal) {
        TIFFSetField(t, EXIFTAG_DATETIMEORIGINAL, exif.dateTimeOriginal->c_str());
    }
    if (exif.dateTimeDigitized) {
        TIFFSetField(t, EXIFTAG_DATETIMEDIGITIZED, exif.dateTimeDigitized->c_str());
    }
    // With a zero denominator no exposure tag is written, so patchExposureTime later finds nothing
    // to change.
    if (exif.exposureTime && exif.exposureTime->denominator != 0) {
        TIFFSetField(
            t, EXIFTAG_EXPOSURETIME,
            static_cast<double>(exif.exposureTime->numerator) / exif.exposureTime->denominator);
    }
    auto setBytes = [t](ttag_t tag, const std::vector<std::uint8_t>& bytes) {
        // Maker note and user comment are each cut to kMaxExifTextBytes, the room
        // tiffFileSizeEstimate counts twice.
        const auto n = static_cast<std::uint32_t>(std::min(bytes.size(), kMaxExifTextBytes));
        TIFFSetField(t, tag, n, bytes.data());
    };
    if (exif.makerNote) {
        setBytes(EXIFTAG_MAKERNOTE, *exif.makerNote);
    }
    if (exif.userComment) {
        setBytes(EXIFTAG_USERCOMMENT, *exif.userComment);
    }
    return TIFFWriteCustomDirectory(t, offset) != 0;
}

// libtiff takes the exposure time as a double and writes an approximating fraction; the exact
// one (1/n, as the camera states it) is written over it.
void patchExposureTime(TiffIo& io, std::uint64_t ifd, ExifRational value) {
    auto readAt = [&io](std::uint64_t at, std::uint8_t* out, tmsize_t n) {
        return io.seek(at, SEEK_SET) == at && io.read(out, n) == n;
    };
    // Classic TIFF directory: a 2-byte entry count, then 12-byte entries of tag, type, count and
    // value. A RATIONAL takes 8 bytes, too many for the 4-byte value field, so that field holds
    // the value's offset.
    std::uint8_t countBytes[2];
    if (!readAt(ifd, countBytes, 2)) {
        return;
    }
    const int count = countBytes[0] | countBytes[1] << 8;
    for (int i = 0; i < count; ++i) {
        std::uint8_t e[12];
        if (!readAt(ifd + 2 + i * 12ULL, e, 12)) {
            return;
        }
        const int tag = e[0] | e[1] << 8;
        const int type = e[2] | e[3] << 8;
        const std::uint32_t n =
            e[4] | e[5] << 8 | e[6] << 16 | static_cast<std::uint32_t>(e[7]) << 24;
        const std::uint32_t at =
            e[8] | e[9] << 8 | e[10] << 16 | static_cast<std::uint32_t>(e[11]) << 24;
        // Only a single-rational exposure entry is rewritten, numerator then denominator as
        // little-endian 32-bit words. Any failed read or seek leaves libtiff's approximation in
        // place.
        if (tag == EXIFTAG_EXPOSURETIME && type == TIFF_RATIONAL && n == 1) {
            std::uint8_t v[8];
            for (int k = 0; k < 4; ++k) {
                v[k] = static_cast<std::uint8_t>(value.numerator >> (8 * k));
                v[4 + k] = static_cast<std::uint8_t>(value.denominator >> (8 * k));
            }
            if (io.seek(at, SEEK_SET) == at) {
                io.write(v, 8);
            }
            return;
        }
    }
}

// Strips converted ahead of the writer: one being written, up to two being filled, in parts of a
// few rows that the writer takes over when it catches up.
constexpr int kStripBuffers = 3;
constexpr int kStripParts = 32;

// The strip buffers of one save, taken from and given back to a pool kept from save to save
// (each save runs on a thread of its own): fresh pages for them cost more than the copy.
class KeptStripBuffers {
public:
    // Takes up to kStripBuffers kept buffers under the pool lock and makes up the rest fresh.
    // Resizing reuses a kept buffer's capacity when it is big enough, so only growth allocates.
    explicit KeptStripBuffers(std::size_t bytes) {
        {
            std::lock_guard lock(poolMutex());
            auto& pool = kept();
            while (!pool.empty() && mine_.size() < kStripBuffers) {
                mine_.push_back(std::move(pool.back()));
                pool.pop_back();
            }
        }
        mine_.resize(kStripBuffers);
        for (auto& buffer : mine_) {
            buffer.resize(bytes);
        }
    }
    ~KeptStripBuffers() {
        std::lock_guard lock(poolMutex());
        auto& pool = kept();
        // The pool holds at most kStripBuffers; extra buffers from concurrent saves are freed with
        // this object.
        for (auto& buffer : mine_) {
            if (pool.size() < kStripBuffers) {
                pool.push_back(std::move(buffer));
            }
        }
    }
    KeptStripBuffers(const KeptStripBuffers&) = delete;
    KeptStripBuffers& operator=(const KeptStripBuffers&) = delete;

    // The pointers stay valid while this object lives, since mine_ is not resized after
    // construction.
    std::vector<std::uint8_t*> pointers() {
        std::vector<std::uint8_t*> out;
        for (auto& buffer : mine_) {
            out.push_back(buffer.data());
        }
        return out;
    }

private:
    static std::mutex& poolMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::vector<std::uint8_t>>& kept() {
        static std::vector<std::vector<std::uint8_t>> pool;
        return pool;
    }

    std::vector<std::vector<std::uint8_t>> mine_;
};

// Writes the whole file through io; the message is set on failure.
bool writeTiff(TiffIo& io, const Image& image, const ExifFields* exif,
               const TiffResolution& resolution) {
    // "wl" writes classic little-endian TIFF, the layout patchExposureTime decodes byte by byte.
    TiffPtr t = openStream(io, "wl");
    if (!t) {
        return false;
    }
    // The Exif IFD goes first so that the image directory, written last, can point to it.
    std::uint64_t exifOffset = 0;
    if (exif != nullptr) {
        if (!writeExifDirectory(t.get(), *exif, &exifOffset)) {
            return false;
        }
        // The Exif fields are dropped and a fresh directory is begun, which the image fields below
        // fill.
        TIFFFreeDirectory(t.get());
        if (TIFFCreateDirectory(t.get()) != 0) {
            return false;
        }
    }
    const bool grey = image.format() == PixelFormat::Gray8;
    const int channels = grey ? 1 : 3;
    TIFF* tif = t.get();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Strips of about 2 MB: few directory entries and few write calls, which cost more than the
    // bytes on some machines.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(image.width()) * channels;
    // Example: width 4000 in BGR24 gives rowBytes 12000 and 174 rows per strip, 2,088,000 bytes. A
    // row longer than 2 MiB gives strips of one row.
    const std::uint32_t rowsPerStrip = std::max<std::uint32_t>(1, (2u * 1024u * 1024u) / rowBytes);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, resolution.pixelsPerUnit);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, resolution.pixelsPerUnit);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(resolution.unit));
    if (!resolution.description.empty()) {
        TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, resolution.description.c_str());
    }
    if (exif != nullptr) {
        // exifOffset is known here only because the Exif directory was written first.
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);
        auto setText = [tif](ttag_t tag, const std::optional<std::string>& text) {
            if (text) {
                TIFFSetField(tif, tag, text->c_str());
            }
        };
        setText(TIFFTAG_MAKE, exif->make);
        setText(TIFFTAG_MODEL, exif->model);
        setText(TIFFTAG_SOFTWARE, exif->software);
        setText(TIFFTAG_DATETIME, exif->dateTime);
    }
    const auto height = static_cast<std::uint32_t>(image.height());
    // Rounded up: 1000 rows at 174 per strip make 6 strips, and rowsOf(5) = 130.
    const auto strips = static_cast<int>((height + rowsPerStrip - 1) / rowsPerStrip);
    auto rowsOf = [&](int index) {
        return std::min<std::uint32_t>(rowsPerStrip, height - index * rowsPerStrip);
    };
    // buffers is declared before prefetcher, so on every return the prefetcher and its filler go
    // first, before the buffers return to the pool.
    KeptStripBuffers buffers(static_cast<std::size_t>(rowBytes) * rowsPerStrip);
    // The next strips are put in file order (and in RGB order) while this one is written.
    StripPrefetcher prefetcher(
        strips, kStripParts, buffers.pointers(), [&](int index, int part, std::uint8_t* out) {
            const std::uint32_t rows = rowsOf(index);
            // Part p covers rows rows*p/32 up to rows*(p+1)/32, so the parts tile the strip
            // without overlap. With 174 rows, part 0 is rows 0-4 and part 1 is rows 5-9; strips
            // under 32 rows have empty parts.
            const std::uint32_t from = rows * part / kStripParts;
            const std::uint32_t to = rows * (part + 1) / kStripParts;
            const std::uint32_t first = index * rowsPerStrip;
            for (std::uint32_t r = from; r < to; ++r) {
                const std::uint8_t* src = image.row(static_cast<int>(first + r));
                std::uint8_t* dst = out + static_cast<std::size_t>(r) * rowBytes;
                if (grey) {
                    std::memcpy(dst, src, rowBytes);
                } else {
                    // TIFF RGB stores red first, while the Image holds BGR.
                    copySwappingRedBlue(src, dst, image.width());
                }
            }
        });
    for (int index = 0; index < strips; ++index) {
        const std::uint8_t* strip = prefetcher.next();
        // Uncompressed: the strip goes to the file as it is, without libtiff's own copy.
        if (TIFFWriteRawStrip(tif, index, const_cast<std::uint8_t*>(strip),
                              static_cast<tmsize_t>(rowsOf(index)) * rowBytes) < 0) {
            return false;
        }
    }
    if (TIFFWriteDirectory(tif) == 0) {
        return false;
    }
    // The handle is closed before io.error is read and before patching, so libtiff no longer moves
    // the stream while patchExposureTime seeks and writes.
    t.reset();
    if (!io.error.empty()) {
        return false;
    }
    if (exif != nullptr && exif->exposureTime) {
        patchExposureTime(io, exifOffset, *exif->exposureTime);
    }
    return true;
}

// The most a strip of these compressions can grow when decoded: PackBits 2 bytes to 128, Deflate
// about 1032:1, LZW at most 4096 bytes from one 12-bit code (the early codes are shorter still,
// 9 bits). Other compressions (JPEG with runs of empty blocks, fax) have no useful bound.
std::uint64_t maxExpansion(std::uint16_t compression) {
    // LZW works out to 4096 * 8 / 9 + 1 = 3641 in integer arithmetic. A 0 means no bound, and
    // stripTableFault then skips its size check.
    switch (compression) {
        case COMPRESSION_NONE:
            return 1;
        case COMPRESSION_PACKBITS:
            return 64;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return 1032;
        case COMPRESSION_LZW:
            return 4096 * 8 / 9 + 1;
        default:
            return 0;
    }
}

// A strip or tile table that cannot hold the declared picture is refused before the picture is
// allocated: a few hundred bytes must not cost the memory of a picture at the size cap. Only what
// the reading would fail on anyway is refused (a strip past the end of the file, or data that
// cannot decode to the declared size); what the table merely lacks, libtiff fills in.
// `planes` is the number of sample planes stored apart (1 for interleaved samples).
const char* stripTableFault(TIFF* tif, std::uint64_t fileSize, std::uint32_t height,
                            std::uint16_t planes) {
    const std::uint32_t count = TIFFNumberOfStrips(tif);
    if (count == 0) {
        return "no strips";
    }
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        int failed = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &failed);
        // The byte count is read only when the offset read succeeded.
        const std::uint64_t bytes = failed ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &failed);
        if (failed) {
            return "unreadable strip table";
        }
        // Written as bytes > fileSize - offset so the sum cannot overflow; zero-length strips are
        // not checked.
        if (bytes != 0 && (offset > fileSize || bytes > fileSize - offset)) {
            return "strip past the end of the file";
        }
        stored += bytes;
    }
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const std::uint64_t expansion = maxExpansion(compression);
    // In floating point: odd sample sizes may take the product past 64 bits.
    const double needed = static_cast<double>(TIFFScanlineSize64(tif)) * height * planes;
    if (expansion != 0 && needed > static_cast<double>(stored) * static_cast<double>(expansion)) {
        return "strips too short for the picture size";
    }
    return nullptr;
}

}  // namespace

EncodeResult encodeTiff(const Image& image, const ExifFields* exif,
                        const TiffResolution& resolution) {
    if (image.isNull()) {
        return encodeFailure(CodecStatus::EncodeFailed, "no picture");
    }
    EncodeResult result;
    TiffMemoryStream s;
    s.out = &result.bytes;
    // The 4096 extra bytes leave room for header and directories, so the vector usually need not
    // grow.
    result.bytes.reserve(image.byteSize() + 4096);
    if (!writeTiff(s, image, exif, resolution)) {
        return encodeFailure(CodecStatus::EncodeFailed,
                             s.error.empty() ? "TIFF encoding failed" : s.error);
    }
    return result;
}

bool writeTiffFile(const Image& image, const ExifFields* exif, AtomicFile& file,
                   const TiffResolution& resolution) {
    if (image.isNull()) {
        return false;
    }
    FileStream s(file);
    // Success also needs the AtomicFile's own result to be ok.
    return writeTiff(s, image, exif, resolution) && file.result().ok();
}

std::uint64_t tiffFileSizeEstimate(const Image& image) {
    // Pixels, 64 KiB for header and directories, and room for the capped maker note and user
    // comment. For 4000 x 3000 BGR24 that is 36,000,000 bytes plus those.
    return static_cast<std::uint64_t>(image.width()) * image.height() * image.bytesPerPixel() +
           64 * 1024 + 2 * kMaxExifTextBytes;
}

DecodeResult decodeTiff(std::span<const std::uint8_t> bytes) {
    // Eight bytes is the TIFF header; "II" and "MM" are the little- and big-endian byte-order
    // marks.
    if (bytes.size() < 8 ||
        !((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M'))) {
        return decodeFailure(CodecStatus::UnknownFormat, "not a TIFF file");
    }
    TiffMemoryStream s;
    s.in = bytes;
    // "rm" reads without memory mapping, which mapProc would refuse in any case.
    TiffPtr t = openStream(s, "rm");
    if (!t) {
        return decodeFailure(CodecStatus::Corrupt, s.error.empty() ? "cannot read TIFF" : s.error);
    }
    TIFF* tif = t.get();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits = 1;
    std::uint16_t channels = 1;
    std::uint16_t photometric = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 0 ||
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 0) {
        return decodeFailure(CodecStatus::Corrupt, "missing picture size");
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &channels);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    if (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) == 0) {
        // Without a photometric tag, three or more samples are taken as RGB and fewer as
        // min-is-black.
        photometric = channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    }
    // Checked as BGR24, the larger output format, before anything of picture size is allocated.
    if (!Image::sizeAcceptable(width, height, PixelFormat::BGR24)) {
        return decodeFailure(CodecStatus::TooLarge, "picture too large");
    }
    // With separate planes each sample has its own strips, so the needed size is counted once per
    // channel.
    if (const char* fault = stripTableFault(tif, bytes.size(), height,
                                            planar == PLANARCONFIG_SEPARATE ? channels : 1)) {
        return decodeFailure(CodecStatus::Corrupt, fault);
    }
    // Only 8-bit, interleaved, strip-organised grey, or RGB with at most one extra sample, is read
    // row by row. Everything else goes through libtiff's RGBA raster.
    const bool direct = bits == 8 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif) &&
                        ((channels == 1 && (photometric == PHOTOMETRIC_MINISBLACK ||
                                            photometric == PHOTOMETRIC_MINISWHITE)) ||
                         (channels >= 3 && channels <= 4 && photometric == PHOTOMETRIC_RGB));
    // Only the direct grey path gives Gray8; the raster path always gives BGR24, grey pictures
    // included.
    const PixelFormat format = direct && channels == 1 ? PixelFormat::Gray8 : PixelFormat::BGR24;
    DecodeResult result;
    result.image = Image::create(static_cast<int>(width), static_cast<int>(height), format);
    if (result.image.isNull()) {
        return decodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    Image& image = result.image;
    if (direct) {
        const tmsize_t lineSize = TIFFScanlineSize(tif);
        // The line must hold width * channels bytes, or the copies below would read past it.
        if (lineSize < static_cast<tmsize_t>(width) * channels) {
            return decodeFailure(CodecStatus::Corrupt, "bad scanline size");
        }
        std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0) {
                return decodeFailure(CodecStatus::Corrupt,
                                     s.error.empty() ? "damaged pixel data" : s.error);
            }
            std::uint8_t* dst = image.row(static_cast<int>(y));
            if (channels == 1) {
                // Min-is-white stores 0 as white; inverting turns it into 255.
                if (photometric == PHOTOMETRIC_MINISWHITE) {
                    for (std::uint32_t x = 0; x < width; ++x) {
                        dst[x] = static_cast<std::uint8_t>(255 - line[x]);
                    }
                } else {
                    std::memcpy(dst, line.data(), width);
                }
            } else if (channels == 3) {
                copySwappingRedBlue(line.data(), dst, static_cast<int>(width));
            } else {
                // With four samples the fourth is dropped and the colour kept.
                for (std::uint32_t x = 0; x < width; ++x) {
                    const std::uint8_t* p = line.data() + static_cast<std::size_t>(x) * channels;
                    dst[x * 3] = p[2];
                    dst[x * 3 + 1] = p[1];
                    dst[x * 3 + 2] = p[0];
                }
            }
        }
    } else {
        // The general path needs a 32-bit raster of the whole picture.
        const std::uint64_t rasterBytes = static_cast<std::uint64_t>(width) * height * 4;
        // The raster is held to the same 1 GiB cap: 20000 x 20000 needs 1.6e9 bytes and is
        // refused.
        if (rasterBytes > static_cast<std::uint64_t>(kMaxSingleAlloc)) {
            return decodeFailure(CodecStatus::TooLarge, "picture too large");
        }
        std::unique_ptr<std::uint32_t[]> raster(
            new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * height]);
        if (!raster) {
            return decodeFailure(CodecStatus::OutOfMemory, "out of memory");
        }
        // Oriented top-left so raster row 0 is the picture's top. The last argument 0 tells
        // libtiff not to stop at the first error.
        if (TIFFReadRGBAImageOriented(tif, width, height, raster.get(), ORIENTATION_TOPLEFT, 0) ==
            0) {
            return decodeFailure(CodecStatus::Unsupported,
                                 s.error.empty() ? "unreadable TIFF variant" : s.error);
        }
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* dst = image.row(static_cast<int>(y));
            const std::uint32_t* src = raster.get() + static_cast<std::size_t>(y) * width;
            for (std::uint32_t x = 0; x < width; ++x) {
                // The alpha byte of each packed pixel is ignored.
                dst[x * 3] = static_cast<std::uint8_t>(TIFFGetB(src[x]));
                dst[x * 3 + 1] = static_cast<std::uint8_t>(TIFFGetG(src[x]));
                dst[x * 3 + 2] = static_cast<std::uint8_t>(TIFFGetR(src[x]));
            }
        }
    }
    // Marks sources deeper than 8 bits, or stored as separated (CMYK) samples.
    result.deepSource = bits > 8 || photometric == PHOTOMETRIC_SEPARATED;
    TiffResolution resolution;
    float x = 0.0F;
    std::uint16_t unit = RESUNIT_INCH;
    // Resolution, and with it the description, is returned only for a finite, positive X
    // resolution. The Y value is not read, and units other than none and centimetre count as inch.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) != 0 && std::isfinite(x) && x > 0.0F) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        resolution.pixelsPerUnit = x;
        resolution.unit = unit == RESUNIT_NONE         ? TiffResolution::Unit::None
                          : unit == RESUNIT_CENTIMETER ? TiffResolution::Unit::Centimetre
                                                       : TiffResolution::Unit::Inch;
        const char* description = nullptr;
        if (TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description) != 0 &&
            description != nullptr) {
            // strnlen bounds the copy at kMaxOmeXmlBytes, however long the tag text is.
            resolution.description.assign(description, strnlen(description, kMaxOmeXmlBytes));
        }
        result.resolution = resolution;
    }
    // libtiff is closed before Exif is parsed, which works on the raw bytes by itself.
    t.reset();
    result.exif = parseExifTiff(bytes);
    return result;
}

}  // namespace lumo
