#pragma once

#include <string>
#include <string_view>

namespace lumo {

// PNG is read only.
enum class ImageFileType { Unknown, Jpeg, Bmp, Tiff, Jp2, Png };

// The save-format codes that the SaveFormat setting stores and a save request carries.
namespace save_format {
inline constexpr int kJpeg = 98;
inline constexpr int kBmp = 6;
inline constexpr int kTiff = 3;
inline constexpr int kJp2 = 163;
// A TIFF whose description is OME-XML (".ome.tif").
inline constexpr int kOmeTiff = 203;
}  // namespace save_format

// By extension, case-insensitive: .jpg/.jpeg, .bmp, .tif/.tiff, .jp2, .png.
ImageFileType imageFileTypeFromPath(std::string_view path);

// A name ending in ".ome.tif" (any case): a TIFF whose description is OME-XML.
bool isOmeTiffPath(std::string_view path);

// The extension of a type (".jpg", ".bmp", ".tif", ".jp2", ".png"; "" for Unknown).
const char* extensionFor(ImageFileType type);

// The letter a thumbnail's name adds for a picture of the type: j, b, t or p; '\0' for Unknown
// and PNG, whose pictures get no thumbnails.
char thumbnailLetterFor(ImageFileType type);

// The thumbnail of an image: <folder>/s/<base><letter>.jpg, the letter j, b, t or p by the
// image's extension (none for any other extension).
std::string thumbnailPathFor(std::string_view imagePath);

}  // namespace lumo
