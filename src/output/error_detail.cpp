/*
 * Builds the explanation shown after a system error message, in the form "path: reason. remedy."
 * errorDetail picks by code: file-input errors with a load path go to loadDetail, file-output
 * errors with a save path go to saveDetail, and a camera-in-use error names the lock's holder.
 * Anything else gives an empty string. For unreadable files and failed writes, it asks
 * std::filesystem and access() for a more specific reason.
 */
#include "output/error_detail.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "camera/camera_lock.h"
#include "flow/ccd_input.h"
#include "flow/file_input.h"
#include "output/picture_save.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// Why a file cannot be read, as far as the file system tells.
std::string readProblem(const std::string& path) {
    // With an error_code, fs::status does not throw; any failure to stat counts as not existing.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        return "the file does not exist";
    }
    if (fs::is_directory(status)) {
        return "it is a folder, not a file";
    }
    // errno is read right after access fails; causes other than EACCES use the system's own text.
    if (::access(path.c_str(), R_OK) != 0) {
        return errno == EACCES ? std::string("permission denied") : std::strerror(errno);
    }
    // The file exists and is readable, yet loading still failed.
    return "the file could not be read";
}

// The nearest folder of `path` that exists, and why a file cannot be written there.
std::string writeProblem(const std::string& path) {
    // Walks up to the nearest existing ancestor: for /a/b/c/x.jpg with only /a present, /a is
    // checked. A bare file name has an empty parent and gets "cannot be created".
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    while (!folder.empty() && !fs::exists(folder, ec)) {
        folder = folder.parent_path();
    }
    if (folder.empty()) {
        return "the folder cannot be created";
    }
    if (!fs::is_directory(folder, ec)) {
        return folder.string() + " is a file, not a folder";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        // EROFS means a read-only disk and EACCES a permission problem; other causes use strerror.
        return errno == EACCES || errno == EROFS
                   ? std::string(errno == EROFS ? "the disk is read-only" : "permission denied")
                   : std::strerror(errno);
    }
    // Empty means no specific reason was found, and saveDetail then uses a generic one.
    return {};
}

std::string loadDetail(int subCode, const std::string& path) {
    std::string reason;
    switch (subCode) {
        case CKroFileInput::kUnreadable:
            reason = readProblem(path);
            break;
        case CKroFileInput::kPathTooLong:
            reason = "the path is too long";
            break;
        case CKroFileInput::kUnknownFormat:
            reason = "it is not a JPEG, BMP, TIFF or JPEG 2000 picture";
            break;
        case CKroFileInput::kDamaged:
            reason = "the picture data is damaged or the file ends early (truncated?)";
            break;
        // Unknown load subcodes still get a catch-all reason.
        default:
            reason = "the picture is too large, damaged, or memory ran out";
            break;
    }
    return path + ": " + reason + ". Check the file, or open another one.";
}

std::string saveDetail(int subCode, const std::string& path) {
    constexpr const char* kChooseFolder = "Choose another folder in Save As or the settings.";
    std::string reason;
    // The default remedy; some cases override it.
    std::string remedy = kChooseFolder;
    switch (subCode) {
        case save_error::kPathTooLong:
            reason = "the path is too long";
            remedy = "Choose a shorter name or folder.";
            break;
        case save_error::kOutOfMemory:
            reason = "there was not enough memory";
            remedy = "Close other programs and save again.";
            break;
        case save_error::kCannotCreate:
        case save_error::kWriteFailed: {
            const std::string problem = writeProblem(path);
            reason = problem.empty() ? std::string("the file could not be written") : problem;
            break;
        }
        case save_error::kDiskFull:
            reason = "the disk is full";
            remedy = "Free some space, or choose another folder in Save As or the settings.";
            break;
        case save_error::kEncodeFailed:
            reason = "the picture could not be written in this format";
            remedy = "Save it in another format.";
            break;
        default:
            // Unknown save subcodes give no detail at all.
            return {};
    }
    return path + ": " + reason + ". " + remedy;
}

}  // namespace

std::string errorDetail(int code, int subCode, const ErrorFiles& files) {
    // The path must be known; otherwise the code falls through and may return empty.
    if (code == CKroFileInput::kErrorCode && !files.loadPath.empty()) {
        return loadDetail(subCode, files.loadPath);
    }
    if (code == save_error::kFileOutput && !files.savePath.empty()) {
        return saveDetail(subCode, files.savePath);
    }
    if (code == CKroCCDInput::kErrorCode && subCode == CKroCCDInput::kCameraInUse) {
        // The holder is looked up for the active camera; with no known holder, the result is
        // empty.
        const std::string holder = CameraLock::currentHolder(CameraLock::activeCameraName());
        if (!holder.empty()) {
            return "The camera is in use by " + holder +
                   ". End that program, or close its camera, and try again.";
        }
    }
    return {};
}

}  // namespace lumo
