/*
 * Reads a file's bytes, identifies the format from leading magic bytes, and dispatches to the
 * matching codec to decode, read Exif or encode. loadImageFile chains readFileBytes,
 * sniffImageFileType and decodeImage. readExifFields uses the same sniffing to choose between
 * parsing a TIFF's own IFD and walking JPEG markers for an Exif APP1. A read failure becomes a
 * decode failure carrying the fixed text from codecStatusText.
 */
#include "imaging/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "imaging/bmp_codec.h"
#include "imaging/jp2_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "imaging/tiff_codec.h"

namespace lumo {

// Values outside the enumeration fall past the switch and give "unknown".
const char* codecStatusText(CodecStatus status) {
    switch (status) {
        case CodecStatus::Ok:
            return "ok";
        case CodecStatus::NotFound:
            return "file not found";
        case CodecStatus::ReadFailed:
            return "read failed";
        case CodecStatus::UnknownFormat:
            return "unknown file format";
        case CodecStatus::Unsupported:
            return "unsupported file variant";
        case CodecStatus::Corrupt:
            return "damaged file";
        case CodecStatus::TooLarge:
            return "picture too large";
        case CodecStatus::OutOfMemory:
            return "out of memory";
        case CodecStatus::EncodeFailed:
            return "encoding failed";
    }
    return "unknown";
}

CodecStatus readFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                          std::uint64_t maxBytes) {
    out.clear();
    // O_CLOEXEC keeps the descriptor from being inherited across exec.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return CodecStatus::NotFound;
    }
    struct stat st {};
    // Directories, devices and pipes are reported as NotFound, so only regular files, whose
    // st_size is their length, are read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return CodecStatus::NotFound;
    }
    // The size is checked before allocating, so an oversized file is rejected without any memory
    // being requested.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return CodecStatus::TooLarge;
    }
    try {
        out.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return CodecStatus::OutOfMemory;
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // a file that shrank while reading is taken as it is
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // The vector is shrunk to the bytes actually read, so a file that shrank still returns Ok.
    out.resize(done);
    return CodecStatus::Ok;
}

ImageFileType sniffImageFileType(std::span<const std::uint8_t> b) {
    // JPEG needs SOI followed by the 0xFF of the next marker. BMP needs only "BM". TIFF needs
    // "II*\0" or "MM\0*".
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        return ImageFileType::Jpeg;
    }
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
        return ImageFileType::Bmp;
    }
    if (b.size() >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                          (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42))) {
        return ImageFileType::Tiff;
    }
    // Checks the start of a JP2 signature box: length 12 and a type beginning "jP". Twelve bytes
    // are required, but only six are compared.
    if (b.size() >= 12 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0x0C && b[4] == 'j' &&
        b[5] == 'P') {
        return ImageFileType::Jp2;
    }
    // A raw JPEG 2000 codestream: SOC immediately followed by SIZ.
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0x4F && b[2] == 0xFF && b[3] == 0x51) {
        return ImageFileType::Jp2;
    }
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        return ImageFileType::Png;
    }
    return ImageFileType::Unknown;
}

// The scale denominator reaches only the JPEG decoder.
DecodeResult decodeImage(std::span<const std::uint8_t> bytes, int jpegScaleDenominator) {
    switch (sniffImageFileType(bytes)) {
        case ImageFileType::Jpeg:
            return decodeJpeg(bytes, jpegScaleDenominator);
        case ImageFileType::Bmp:
            return decodeBmp(bytes);
        case ImageFileType::Tiff:
            return decodeTiff(bytes);
        case ImageFileType::Jp2:
            return decodeJp2(bytes);
        case ImageFileType::Png:
            return decodePng(bytes);
        case ImageFileType::Unknown:
            break;
    }
    return decodeFailure(CodecStatus::UnknownFormat, "unknown file format");
}

DecodeResult loadImageFile(const std::string& path, int jpegScaleDenominator) {
    std::vector<std::uint8_t> bytes;
    const CodecStatus status = readFileBytes(path, bytes);
    if (status != CodecStatus::Ok) {
        return decodeFailure(status, codecStatusText(status));
    }
    return decodeImage(bytes, jpegScaleDenominator);
}

std::optional<ExifFields> readExifFields(std::span<const std::uint8_t> bytes) {
    switch (sniffImageFileType(bytes)) {
        case ImageFileType::Tiff:
            return parseExifTiff(bytes);
        case ImageFileType::Jpeg:
            break;
        default:
            return std::nullopt;
    }
    // Uses the same marker walk as readJpegHeader, but it carries on past frame headers up to SOS
    // or EOI. An APP1 that does not parse as Exif is skipped, and the next one is tried.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) {
            return std::nullopt;  // image data or end: no Exif before it
        }
        // << binds tighter than |, so the high byte is shifted before being combined.
        const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) {
            return std::nullopt;
        }
        if (marker == 0xE1) {
            if (auto fields = parseJpegExifPayload(bytes.subspan(at + 4, length - 2))) {
                return fields;
            }
        }
        at += 2 + length;
    }
    return std::nullopt;
}

EncodeResult encodeImage(const Image& image, ImageFileType type, int qualityFactor,
                         const ExifFields* exif) {
    switch (type) {
        case ImageFileType::Jpeg:
            return encodeJpeg(image, qualityFactor, exif);
        case ImageFileType::Bmp:
            return encodeBmp(image);
        case ImageFileType::Tiff:
            return encodeTiff(image, exif);
        case ImageFileType::Jp2:
            return encodeJp2(image);
        case ImageFileType::Png:
        case ImageFileType::Unknown:
            break;
    }
    return encodeFailure(CodecStatus::EncodeFailed, "unknown file format");
}

}  // namespace lumo
