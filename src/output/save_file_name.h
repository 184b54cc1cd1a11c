#pragma once

// The checks of the image file dialog before it accepts a typed name.

#include <optional>
#include <string>
#include <string_view>

#include "imaging/image_file_type.h"

namespace lumo {

// A name with '?', '*', '"', ':' after its second character, '/', '<', '>', '|', '+' or '%'
// is refused ("The above file name is invalid."). The name is the typed text, not a full path.
bool saveFileNameAllowed(std::string_view typedName);

// Extension added for a filter index (1 .jpg, 2 .bmp, 3 .tif, 4 .jp2, 5 .ome.tif; 6 "all files"
// follows the initial format 3 .bmp, 4 .tif, 5 .jp2, 6 .ome.tif, else .jpg), and only when the
// name has no extension.
std::string withDefaultExtension(std::string_view name, int filterIndex, int initialFormat);

// Filter index the dialogs open with for a FileFormat setting: 3 -> 2, 4 -> 3, 5 -> 4, 6 -> 5,
// else 1.
int filterIndexForFormat(int fileFormat);

// Image type chosen in the dialog: 0 JPEG, 1 BMP, 2 TIFF, 3 JPEG 2000, 4 OME-TIFF, empty when
// unrecognised.
std::optional<int> dialogImageType(std::string_view path);

}  // namespace lumo
