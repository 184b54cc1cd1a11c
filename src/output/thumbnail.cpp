/*
 * Sizes, encodes and stores the small JPEG thumbnails of saved pictures, and rebuilds them for a
 * whole folder. makeThumbnail shrinks a picture to BGR and encodes it. storeThumbnail writes the
 * bytes atomically and copies the picture's access and modification times onto the thumbnail;
 * writeThumbnail chains the two. refreshThumbnails relies on those copied times: a thumbnail whose
 * modification time equals its picture's is taken as current and skipped.
 */
#include "output/thumbnail.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/atomic_file.h"
#include "imaging/image_file.h"
#include "imaging/image_file_type.h"
#include "imaging/jpeg_codec.h"
#include "imaging/pixel_ops.h"
#include "output/capture_text.h"

namespace lumo {
namespace {

// Exact quotients like 4116 / (4116 / 100.0) must not fall just below the whole number.
int truncated(double value) {
    // Example: 4116 x 3087 gives the factor 41.16, and 3087 / 41.16 should be exactly 75; the
    // margin makes it truncate to 75 and not 74.
    return static_cast<int>(value + 1e-9);
}

bool copyFileTimes(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) {
        return false;
    }
    // utimensat expects the access time first and the modification time second; flags 0 follows
    // symbolic links.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, to.c_str(), times, 0) == 0;
}

bool sameModificationTime(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) {
        return false;
    }
    // Seconds and nanoseconds must both match. A missing thumbnail fails stat, so it counts as out
    // of date.
    return sa.st_mtim.tv_sec == sb.st_mtim.tv_sec && sa.st_mtim.tv_nsec == sb.st_mtim.tv_nsec;
}

std::string fileDateTime(const std::string& path) {
    struct stat st {};
    std::tm local{};
    // When stat fails, the zero-initialised tm is formatted unchanged.
    if (::stat(path.c_str(), &st) == 0) {
        localtime_r(&st.st_mtim.tv_sec, &local);
    }
    return exifDateTime(local);
}

}  // namespace

std::pair<int, int> thumbnailSizeForSave(int width, int height) {
    // Example: 4116 x 3087 is wide, its factor is 41.16, and it gives 100 x 75. 3000 x 4000 uses
    // 4000 / 80 = 50 and gives 60 x 80. Any picture 99 or fewer pixels wide, tall or not, is
    // returned unchanged.
    if (height < width && width > 99) {
        const double factor = width / 100.0;
        return {truncated(width / factor), truncated(height / factor)};
    }
    if (height >= width && width > 99) {
        const double factor = height / 80.0;
        return {truncated(width / factor), truncated(height / factor)};
    }
    return {width, height};
}

int thumbnailFactorForRefresh(int width, int height) {
    // Integer division: 250 x 150 gives 2 and a 125 x 75 thumbnail. A wide picture under 100 wide,
    // or another under 80 high, gives 0.
    return height < width ? width / 100 : height / 80;
}

EncodeResult makeThumbnail(const Image& picture, int width, int height, const ExifFields& fields) {
    if (width <= 0 || height <= 0) {
        return encodeFailure(CodecStatus::EncodeFailed, "empty thumbnail");
    }
    const Image small = shrinkToBgr(picture, width, height);
    if (small.isNull()) {
        return encodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    return encodeJpeg(small, kThumbnailQualityFactor, &fields);
}

bool storeThumbnail(const EncodeResult& thumbnail, const std::string& thumbnailPath,
                    const std::string& imagePath, Durability durability) {
    if (!thumbnail.ok()) {
        return false;
    }
    std::error_code ec;
    // A failure to create the folder is not checked here; it surfaces as a failed write below.
    std::filesystem::create_directories(std::string(folderOf(thumbnailPath)), ec);
    if (!writeFileAtomically(thumbnailPath, thumbnail.bytes, durability).ok()) {
        return false;
    }
    // The result is ignored: the thumbnail exists anyway, and with different times the next
    // refresh simply writes it again.
    copyFileTimes(imagePath, thumbnailPath);
    return true;
}

bool writeThumbnail(const Image& picture, int width, int height, const ExifFields& fields,
                    const std::string& thumbnailPath, const std::string& imagePath,
                    Durability durability) {
    return storeThumbnail(makeThumbnail(picture, width, height, fields), thumbnailPath, imagePath,
                          durability);
}

int refreshThumbnails(const std::string& imageFolder, const ThumbnailProgress& progress) {
    std::string folder = imageFolder;
    // The slash lets folder + name form a path; an empty folder lists "." and keeps the bare
    // names.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.starts_with('.') || !it->is_regular_file(typeError)) {
            continue;
        }
        if (imageFileTypeFromPath(name) != ImageFileType::Unknown) {
            files.push_back(folder + name);
        }
    }
    // Directory order is unspecified, so sorting fixes both the processing order and the progress
    // numbering.
    std::sort(files.begin(), files.end());
    int written = 0;
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        if (progress) {
            // Called before the skip checks, so every candidate file advances the progress,
            // including those left alone.
            progress(i + 1, count);
        }
        const std::string& path = files[static_cast<std::size_t>(i)];
        const std::string thumb = thumbnailPathFor(path);
        if (sameModificationTime(path, thumb)) {
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (readFileBytes(path, bytes) != CodecStatus::Ok) {
            continue;
        }
        const ImageFileType type = imageFileTypeFromPath(path);
        int fullWidth = 0;
        int fullHeight = 0;
        int scale = 1;
        // Only a JPEG header gives the size before decoding; it chooses a reduced decode scale
        // near the thumbnail size. Other types decode at scale 1.
        if (const auto size = jpegDimensions(bytes)) {
            std::tie(fullWidth, fullHeight) = *size;
            const int factor = thumbnailFactorForRefresh(fullWidth, fullHeight);
            if (factor < 1) {
                continue;
            }
            scale = jpegScaleDenominatorFor(fullWidth, fullHeight, fullWidth / factor,
                                            fullHeight / factor);
        }
        const DecodeResult decoded = decodeImage(bytes, scale);
        if (!decoded.ok()) {
            continue;
        }
        // After a reduced decode the image is smaller than the picture, so the header size stays
        // the reference for the factor and the mode text.
        if (scale == 1) {
            fullWidth = decoded.image.width();
            fullHeight = decoded.image.height();
        }
        const int factor = thumbnailFactorForRefresh(fullWidth, fullHeight);
        if (factor < 1) {
            continue;
        }
        // Capture texts come from the picture's own EXIF when a JPEG or TIFF carries readable
        // EXIF. Otherwise the mode text is built from type and size, and the date from the file's
        // modification time.
        CaptureTexts texts;
        std::optional<CaptureTextsRead> read;
        if ((type == ImageFileType::Jpeg || type == ImageFileType::Tiff) && decoded.exif) {
            read = readCaptureTexts(*decoded.exif);
        }
        if (read) {
            texts.modeText = read->modeText;
            texts.pixelResolutionText = read->pixelResolutionText;
            texts.dateTime = read->dateTime;
            texts.exposure = read->exposure;
        } else {
            texts.modeText = fallbackModeText(type, fullWidth, fullHeight);
            texts.dateTime = fileDateTime(path);
        }
        // Uses the default RenameOnly durability.
        if (writeThumbnail(decoded.image, fullWidth / factor, fullHeight / factor,
                           captureExifFields(texts), thumb, path)) {
            ++written;
        }
    }
    return written;
}

}  // namespace lumo
