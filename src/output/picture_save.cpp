/*
 * Encodes a picture into a file in the requested format and writes its thumbnail. savePicture
 * validates the request, burns overlays into a copy, builds the capture texts and EXIF fields,
 * then encodes. BMP and TIFF are streamed into an AtomicFile; JPEG and JPEG 2000 are encoded in
 * memory and written by writeFileAtomically. A free-space rule may refuse the save before writing.
 * Failures return a SaveOutcome with a file-output error and sub-code, except a bad overlay
 * choice, which reports the overlay error.
 */
#include "output/picture_save.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <future>
#include <string>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "document/picture_ome.h"
#include "imaging/bmp_codec.h"
#include "imaging/jp2_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/pixel_ops.h"
#include "imaging/tiff_codec.h"
#include "library/thumbnail_maker.h"

namespace lumo {
namespace {

// Only the error is set; texts, thumbnail path and flags keep their defaults.
SaveOutcome failed(int subCode) {
    SaveOutcome outcome;
    outcome.error = {save_error::kFileOutput, subCode};
    return outcome;
}

// Answers 0 for a missing path or a non-regular file, so only an existing regular file's size
// counts as space a replacement frees.
std::uint64_t existingFileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<std::uint64_t>(st.st_size)
               : 0;
}

// PNG and Unknown end as encode failures; savePicture rejects Unknown before calling this, and
// fileTypeForSaveFormat maps no format to Png.
EncodeResult encode(const Image& picture, ImageFileType type, int qualityFactor,
                    const ExifFields& fields, const TiffResolution& resolution, int jp2Threads) {
    switch (type) {
        case ImageFileType::Jpeg:
            return encodeJpeg(picture, qualityFactor, &fields, &resolution);
        case ImageFileType::Bmp:
            return encodeBmp(picture);
        case ImageFileType::Tiff:
            return encodeTiff(picture, &fields, resolution);
        case ImageFileType::Jp2:
            return encodeJp2(picture, jp2Threads);
        case ImageFileType::Png:
        case ImageFileType::Unknown:
            break;
    }
    return encodeFailure(CodecStatus::EncodeFailed, "unknown format");
}

// The OME-XML of a single picture: one channel, of three samples for colour pictures.
std::string omeDescription(const Image& picture, bool rgb, const CaptureTextInput& input,
                           const CaptureTexts& texts) {
    OmePicture ome;
    ome.width = picture.width();
    ome.height = picture.height();
    ome.rgb = rgb;
    // A single channel named after the colour mode with white as its colour; the date is empty
    // when none was taken.
    ome.channels = {{ome.rgb ? "RGB" : "Gray", Rgb{255, 255, 255}}};
    ome.calibration = input.calibration;
    ome.taken = texts.dateTaken.value_or(std::string());
    ome.exposure = texts.exposure;
    ome.fileName = input.fileName;
    return omeXml(omeMetadataOf(ome));
}

}  // namespace

// Plain TIFF and OME-TIFF share the TIFF encoder and differ only in the description savePicture
// adds for OME-TIFF; other values give Unknown.
ImageFileType fileTypeForSaveFormat(int saveFormat) {
    switch (saveFormat) {
        case save_format::kJpeg:
            return ImageFileType::Jpeg;
        case save_format::kBmp:
            return ImageFileType::Bmp;
        case save_format::kTiff:
        case save_format::kOmeTiff:
            return ImageFileType::Tiff;
        case save_format::kJp2:
            return ImageFileType::Jp2;
        default:
            return ImageFileType::Unknown;
    }
}

// Bytes available to unprivileged users (f_bavail times f_frsize). An empty folder means the
// current directory, and a failing statvfs gives nothing, which savePicture treats as a full disk.
std::optional<std::uint64_t> freeSpaceOf(const std::string& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

SaveOutcome savePicture(const SaveRequest& request, const SaveEnvironment& environment) {
    // The checks run overlay choice, null picture, path length, then format, each before anything
    // is copied or created.
    if (request.overlayChoice < 0 || request.overlayChoice > 3) {
        SaveOutcome outcome;
        outcome.error = {save_error::kOverlay, 1};
        return outcome;
    }
    if (request.picture.isNull()) {
        return failed(save_error::kEncodeFailed);
    }
    if (request.path.size() > kMaxSavePathLength) {
        return failed(save_error::kPathTooLong);
    }
    const ImageFileType type = fileTypeForSaveFormat(request.saveFormat);
    if (type == ImageFileType::Unknown) {
        return failed(save_error::kEncodeFailed);
    }

    // Overlays go into a copy: the buffer slot keeps the clean picture.
    Image picture = request.picture;
    // Bit 2 of the choice selects the scale bar, so choices 2 and 3 burn it. The copy is made only
    // when a burner will run; otherwise the pixels stay shared with the request.
    const bool scaleBar = (request.overlayChoice & 2) != 0 && request.burnScaleBar;
    if (request.overlayChoice != 0 && (request.burnOverlays || scaleBar)) {
        picture = request.picture.clone();
        if (picture.isNull()) {
            return failed(save_error::kOutOfMemory);
        }
        if (request.burnOverlays) {
            request.burnOverlays(picture, request.overlayChoice);
        }
        if (scaleBar) {
            request.burnScaleBar(picture);
        }
    }

    // The folder is created before encoding; failure reports kCannotCreate.
    const std::string folder(folderOf(request.path));
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return failed(save_error::kCannotCreate);
        }
    }

    SaveOutcome outcome;
    CaptureTextInput textInput = request.captureText;
    // Name and size come from the path and the possibly burned copy, overriding those in
    // request.captureText.
    textInput.fileName = std::string(fileNameOf(request.path));
    textInput.width = picture.width();
    textInput.height = picture.height();
    outcome.texts = buildCaptureTexts(textInput);
    const ExifFields fields = captureExifFields(outcome.texts);

    // The thumbnail is made while the picture is encoded and written, and stored after it, so
    // that it can take the picture file's times. Without a second thread it is made inline.
    const auto [thumbWidth, thumbHeight] =
        ThumbnailMaker::SaveSize(picture.width(), picture.height());
    std::future<EncodeResult> thumbnail;
    // If no thread can be started, std::async throws and the future stays invalid, so the
    // thumbnail is made inline after the write. A future from std::async waits in its destructor,
    // and thumbnail is declared after picture and fields. An early return therefore ends the task
    // before the references it holds go away.
    try {
        thumbnail = std::async(std::launch::async, &ThumbnailMaker::EncodeForSave,
                               std::cref(picture), thumbWidth, thumbHeight, std::cref(fields));
    } catch (const std::system_error&) {
    }

    // A grey picture is encoded as 8-bit grey and described to OME as a single non-RGB channel; a
    // colour picture is encoded as it is, sharing its pixels.
    outcome.grey = isGreyPicture(picture);
    TiffResolution resolution = request.tiffResolution;
    if (request.saveFormat == save_format::kOmeTiff) {
        resolution.description = omeDescription(picture, !outcome.grey, textInput, outcome.texts);
    }
    const Image encoded8 = outcome.grey ? toGray8(picture) : picture;
    if (encoded8.isNull()) {
        return failed(save_error::kOutOfMemory);
    }
    // BMP and TIFF go straight from the picture into the file; JPEG and JPEG 2000 are encoded
    // in memory first, which gives their exact size for the free-space rule.
    const bool streamed = type == ImageFileType::Bmp || type == ImageFileType::Tiff;
    EncodeResult encoded;
    std::uint64_t fileSize = 0;
    // For streamed formats no bytes exist yet, so the size is predicted: computed for BMP,
    // estimated for TIFF.
    if (streamed) {
        fileSize =
            type == ImageFileType::Bmp ? bmpFileSize(encoded8) : tiffFileSizeEstimate(encoded8);
    } else {
        encoded = encode(encoded8, type, request.qualityFactor, fields, resolution,
                         environment.jp2Threads);
        if (!encoded.ok()) {
            return failed(encoded.status == CodecStatus::OutOfMemory ? save_error::kOutOfMemory
                                                                     : save_error::kEncodeFailed);
        }
        fileSize = encoded.bytes.size();
    }

    const auto freeSpace =
        environment.freeSpace ? environment.freeSpace(folder) : freeSpaceOf(folder);
    // An unknown free space refuses the save.
    if (!freeSpace) {
        return failed(save_error::kDiskFull);
    }
    // The size rule applies only when free space is below kDirectSaveFreeBytes, and the file being
    // replaced counts as free. Example: with 3 MB free and a 2 MB old file, a 4 MB picture passes
    // and a 6 MB one fails.
    if (*freeSpace < kDirectSaveFreeBytes &&
        fileSize > *freeSpace + existingFileSize(request.path)) {
        return failed(save_error::kDiskFull);
    }

    WriteResult written;
    if (streamed) {
        AtomicFile file(request.path, environment.durability);
        // When open fails, its result carries the reason, which the switch below maps.
        if (file.open()) {
            const bool encodedOk = type == ImageFileType::Bmp
                                       ? writeBmpFile(encoded8, file)
                                       : writeTiffFile(encoded8, &fields, file, resolution);
            // An encoder failure on a healthy file is an encode error; when the file itself
            // failed, commit reports its status instead.
            if (!encodedOk && file.result().ok()) {
                return failed(save_error::kEncodeFailed);  // the temporary file is discarded
            }
            written = file.commit(request.replace);
        } else {
            written = file.result();
        }
    } else {
        written = writeFileAtomically(request.path, encoded.bytes, environment.durability,
                                      request.replace);
    }
    switch (written.status) {
        case WriteStatus::Ok:
            break;
        case WriteStatus::CannotCreate:
        // A name that exists when replacing is not allowed is reported like a file that cannot be
        // created.
        case WriteStatus::Exists:
            return failed(save_error::kCannotCreate);
        case WriteStatus::DiskFull:
            return failed(save_error::kDiskFull);
        case WriteStatus::WriteFailed:
            return failed(save_error::kWriteFailed);
    }

    // Thumbnail failures are silent: the picture itself is saved.
    outcome.thumbnailPath = thumbnailPathFor(request.path);
    // get() waits for the background thumbnail; without one the thumbnail is encoded now from the
    // same possibly burned picture.
    const EncodeResult thumbnailBytes =
        thumbnail.valid() ? thumbnail.get()
                          : ThumbnailMaker::EncodeForSave(picture, thumbWidth, thumbHeight, fields);
    // A failed thumbnail only clears thumbnailWritten; the outcome keeps no error.
    outcome.thumbnailWritten =
        thumbnailBytes.ok() && ThumbnailMaker::Store(thumbnailBytes.bytes, outcome.thumbnailPath,
                                                     request.path, environment.durability);
    return outcome;
}

}  // namespace lumo
