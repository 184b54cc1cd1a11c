#pragma once

// What a layout page prints for each checked picture: which file is drawn, and the two
// caption texts. Read straight from the files, so the document's own capture texts of the
// current picture stay as they are.

#include <optional>
#include <string>
#include <vector>

#include "imaging/exif_block.h"

namespace lumo {

class CKroPathlistControl;

// The pictures of the checked thumbnails, in the list's order (newest first). A thumbnail
// whose picture is gone is left out.
std::vector<std::string> checkedPicturePaths(const CKroPathlistControl& list);

// The file a preview draws for a picture: its own thumbnail (<folder>/s/<base><letter>.jpg,
// so a .jp2 never borrows the .jpg's) when that exists, else the picture.
std::string previewSourceFor(const std::string& imagePath);

// The first caption line: the file's name with its extension.
std::string captionTitleFor(const std::string& imagePath);

// The second caption line: the mode text of the picture's capture information. Formats that
// carry none (BMP, JPEG 2000) take it from the picture's thumbnail. `pictureExif` is what the
// picture's decoder found, when the picture was decoded anyway.
std::string captionModeTextFor(const std::string& imagePath,
                               const std::optional<ExifFields>& pictureExif);

// Where an automatic print goes when there is no printer to send it to: a PDF beside the
// picture with the picture's base name, or "print.pdf" in `folder` for a picture without a
// file. A name already taken gets "-2", "-3"... so an earlier print is never replaced.
std::string autoPrintPdfPath(const std::string& picturePath, const std::string& folder);

}  // namespace lumo
