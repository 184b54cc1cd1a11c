/*
 * Turns a file or an in-memory picture into a channel source: the picture as BGR24, plus the
 * file's record when it comes from a file, or a user-facing error on failure.
 */
#include "merge/merge_source.h"

#include "flow/file_input.h"
#include "imaging/image_file.h"
#include "imaging/pixel_ops.h"

namespace lumo {

MergeSource loadMergeSource(const std::string& path) {
    MergeSource source;
    if (path.empty()) {
        source.error = "No file name.";
        return source;
    }
    DecodeResult decoded = loadImageFile(path);
    if (!decoded.ok()) {
        source.error = "Cannot read " + path + ": " + codecStatusText(decoded.status);
        if (!decoded.message.empty()) {
            source.error += " (" + decoded.message + ")";
        }
        source.error += ".";
        return source;
    }
    source.record = CKroFileInput::RecordOfFile(path, decoded);
    source.image = toBgr24(decoded.image);
    // A null picture after a successful decode is reported as out of memory.
    if (source.image.isNull()) {
        source.error =
            "Cannot read " + path + ": " + codecStatusText(CodecStatus::OutOfMemory) + ".";
    }
    return source;
}

MergeSource mergeSourceOf(const Image& picture) {
    MergeSource source;
    // A BGR24 picture is cloned, so the source owns its pixels apart from the caller's picture.
    source.image = picture.format() == PixelFormat::BGR24 ? picture.clone() : toBgr24(picture);
    if (source.image.isNull()) {
        source.error = "No picture.";
    }
    return source;
}

}  // namespace lumo
