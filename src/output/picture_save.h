#pragma once

// The save step of the file output: overlays burnt into a copy, capture texts, grey pictures at
// 8 bits, free-space rule, atomic write, thumbnail.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/atomic_file.h"
#include "imaging/image.h"
#include "imaging/image_file_type.h"
#include "imaging/tiff_codec.h"
#include "output/capture_text.h"

namespace lumo {

// Error pair set as the document's pending error; code 0 is success.
struct SaveError {
    int code = 0;
    int subCode = 0;
    bool ok() const { return code == 0; }
    bool operator==(const SaveError&) const = default;
};

// Sub-codes of error 420.
namespace save_error {
constexpr int kFileOutput = 420;
constexpr int kPathTooLong = 1;  // path over 254 characters
constexpr int kOutOfMemory = 2;
constexpr int kCannotCreate = 3;  // folder or file cannot be created
constexpr int kDiskFull = 4;      // also when the free space cannot be read
constexpr int kWriteFailed = 5;
constexpr int kEncodeFailed = 6;
constexpr int kOverlay = 803;  // overlay choice outside 0-3, sub-code 1
}  // namespace save_error

constexpr std::size_t kMaxSavePathLength = 254;
constexpr std::uint64_t kDirectSaveFreeBytes = 40'000'000;

// The file format of a save-format code (save_format::kJpeg...); Unknown for any other.
ImageFileType fileTypeForSaveFormat(int saveFormat);

// Draws the chosen overlays (1 annotations, 2 scale bar, 3 both) onto the picture given.
using OverlayBurner = std::function<void(Image& picture, int overlayChoice)>;

struct SaveRequest {
    Image picture;  // the current picture; never changed
    std::string path;
    int saveFormat = save_format::kJpeg;
    int qualityFactor = 2;
    int overlayChoice = 0;
    OverlayBurner burnOverlays;
    // Draws the scale bar (choice 2 or 3), after the annotations.
    std::function<void(Image& picture)> burnScaleBar;
    // Resolution tags (and calibration) of a TIFF.
    TiffResolution tiffResolution;
    // Automatic saves never replace a file: when the name was taken after it was generated, the
    // save fails with 420:3 and nothing is touched.
    Replace replace = Replace::Allowed;
    // Everything of the texts but the file name and size, which come from path and picture.
    CaptureTextInput captureText;
};

struct SaveEnvironment {
    // Free bytes on the file system of a folder; empty when it cannot be read.
    std::function<std::optional<std::uint64_t>(const std::string& folder)> freeSpace;
    int jp2Threads = 0;  // 0: every processor
    // Pictures are large and their save is waited for: renamed into place without a flush.
    Durability durability = Durability::RenameOnly;
};

struct SaveOutcome {
    SaveError error;
    CaptureTexts texts;  // the texts written
    bool grey = false;   // saved at 8 bits
    bool thumbnailWritten = false;
    std::string thumbnailPath;
};

std::optional<std::uint64_t> freeSpaceOf(const std::string& folder);

SaveOutcome savePicture(const SaveRequest& request, const SaveEnvironment& environment = {});

}  // namespace lumo
