/*
 * Reads library image files into images scaled down while decoding, and encodes thumbnails as JPEG
 * carrying capture details in EXIF fields. Both readers load the whole file, up to
 * kMaxLibraryFileBytes, choose a scale denominator from the JPEG header when one can be read, and
 * otherwise decode at full size with denominator 1. A failed read or decode answers the
 * default-constructed result. The texts encoder turns ExifTexts into ExifFields and calls the
 * fields encoder, which uses the fixed thumbnail quality.
 */
#include "library/thumbnail_codec.h"

#include "imaging/exif_block.h"
#include "imaging/image_file.h"
#include "imaging/image_file_type.h"
#include "imaging/jpeg_codec.h"

namespace lumo {

namespace {

// Size of the preview panes: a big file in the thumbnail folder is decoded no larger.
constexpr int kStoredPreviewWidth = 92;
constexpr int kStoredPreviewHeight = 74;

}  // namespace

ThumbnailPicture readThumbnail(const std::string& path) {
    ThumbnailPicture picture;
    std::vector<std::uint8_t> bytes;
    if (readFileBytes(path, bytes, kMaxLibraryFileBytes) != CodecStatus::Ok) {
        return picture;
    }
    JpegHeader header;
    int denominator = 1;
    // Without a readable JPEG header the file is still decoded, at full size.
    if (readJpegHeader(bytes, header)) {
        denominator = jpegScaleDenominatorFor(header.width, header.height, kStoredPreviewWidth,
                                              kStoredPreviewHeight);
    }
    DecodeResult decoded = decodeImage(bytes, denominator);
    if (!decoded.ok()) {
        return picture;
    }
    picture.image = std::move(decoded.image);
    picture.texts = textsFromExif(decoded.exif);
    return picture;
}

ReducedPicture readReduced(const std::string& path, int minWidth, int minHeight) {
    ReducedPicture reduced;
    std::vector<std::uint8_t> bytes;
    if (readFileBytes(path, bytes, kMaxLibraryFileBytes) != CodecStatus::Ok) {
        return reduced;
    }
    JpegHeader header;
    int denominator = 1;
    if (readJpegHeader(bytes, header)) {
        denominator = jpegScaleDenominatorFor(header.width, header.height, minWidth, minHeight);
        // The header's size is the picture's full size even when the decode is scaled down.
        reduced.fullWidth = header.width;
        reduced.fullHeight = header.height;
    }
    DecodeResult decoded = decodeImage(bytes, denominator);
    if (!decoded.ok()) {
        return reduced;
    }
    // Unscaled, the decoded image is the full size; this also fills in the size when no JPEG
    // header was read.
    if (denominator == 1) {
        reduced.fullWidth = decoded.image.width();
        reduced.fullHeight = decoded.image.height();
    }
    reduced.image = std::move(decoded.image);
    reduced.texts = textsFromExif(decoded.exif);
    return reduced;
}

EncodeResult encodeThumbnail(const Image& image, const ExifFields& fields) {
    return encodeJpeg(image, kThumbnailQualityFactor, &fields);
}

std::optional<std::vector<std::uint8_t>> encodeThumbnail(const Image& image,
                                                         const ExifTexts& texts) {
    ExifFields fields;
    if (!texts.dateTimeOriginal.empty()) {
        fields.dateTimeOriginal = texts.dateTimeOriginal;
    }
    if (!texts.dateTimeDigitized.empty()) {
        fields.dateTimeDigitized = texts.dateTimeDigitized;
    }
    // A zero denominator leaves the exposure time unset, the same test the document link uses for
    // its exposure ratio.
    if (texts.exposureDenominator != 0) {
        fields.exposureTime = ExifRational{texts.exposureNumerator, texts.exposureDenominator};
    }
    // The mode and pixel texts are always written through markedExifText, even when empty.
    fields.makerNote = markedExifText(texts.modeText);
    fields.userComment = markedExifText(texts.pixelResolutionText);
    EncodeResult encoded = encodeThumbnail(image, fields);
    // A failed encode answers nullopt rather than empty bytes.
    if (!encoded.ok()) {
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

}  // namespace lumo
