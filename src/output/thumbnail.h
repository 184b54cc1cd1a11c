#pragma once

// The small JPEG copies in the "s" folder next to saved pictures.

#include <functional>
#include <string>
#include <utility>

#include "base/atomic_file.h"
#include "imaging/codec_result.h"
#include "imaging/exif_block.h"
#include "imaging/image.h"

namespace lumo {

constexpr int kThumbnailQualityFactor = 6;

// Thumbnail size of a saved picture: wide pictures over 99 pixels become 100 wide, others over
// 99 pixels wide become 80 high (aspect kept, truncated); narrower pictures keep their size.
std::pair<int, int> thumbnailSizeForSave(int width, int height);

// Integer reduction factor of the folder refresh: width / 100 for wide pictures, else
// height / 80; 0 means the file gets no thumbnail.
int thumbnailFactorForRefresh(int width, int height);

// Reduces the picture to width x height and encodes it as the thumbnail JPEG with the fields.
EncodeResult makeThumbnail(const Image& picture, int width, int height, const ExifFields& fields);

// Writes an encoded thumbnail to thumbnailPath (creating its folder) and gives it the access and
// modification times of imagePath. A thumbnail can always be made again from its picture, so by
// default it is not flushed to disk before the rename.
bool storeThumbnail(const EncodeResult& thumbnail, const std::string& thumbnailPath,
                    const std::string& imagePath, Durability durability = Durability::RenameOnly);

// Both steps. False on any failure; nothing partial is left behind.
bool writeThumbnail(const Image& picture, int width, int height, const ExifFields& fields,
                    const std::string& thumbnailPath, const std::string& imagePath,
                    Durability durability = Durability::RenameOnly);

// Makes the thumbnails of every picture of the folder (.jpg .jpeg .bmp .tif .tiff .jp2, any
// case) whose thumbnail is missing or has other times than the picture. progress(i, count) is
// called before each file, i from 1. Answers the number of thumbnails written.
using ThumbnailProgress = std::function<void(int index, int count)>;
int refreshThumbnails(const std::string& imageFolder, const ThumbnailProgress& progress = {});

}  // namespace lumo
