/*
 * Saves the picture taken from a buffer slot to the attached document's save path. It fills a
 * SaveRequest from the document and from the one-shot interactive settings, then hands it to
 * savePicture. On success it stores the capture texts, moves a captured or loaded picture to its
 * saved state and records whether the file was added or replaced. On failure it reports the
 * outcome's codes through Fail.
 */
#include "output/file_output.h"

#include <filesystem>

#include "flow/hints.h"
#include "output/local_time.h"

namespace lumo {

int CKroFileOutput::Execute(short buffer) {
    // Each result and both interactive choices are reset before any early return, so the choices
    // apply to this one call even when it fails or no document is attached.
    m_lastHint = 0;
    m_lastOutcome = SaveOutcome{};
    const int overlayChoice = m_overlayChoice;
    const bool replaceAllowed = m_replaceAllowed;
    m_overlayChoice = 0;
    m_replaceAllowed = false;

    SaveDocument* doc = m_pSaveDoc;
    // With no document this returns 0 without reporting an error.
    if (doc == nullptr) {
        return 0;
    }
    const Image picture = TakeBuffer(buffer);
    if (picture.isNull()) {
        return Fail(save_error::kFileOutput, save_error::kEncodeFailed);
    }
    const std::string path = doc->GetSavePath();
    const ImageState state = doc->GetImageState();
    // The document takes the picture's size, and below its picture folder, even if the save then
    // fails.
    doc->SetImageSize(picture.width(), picture.height());
    const std::filesystem::path fsPath(path);

    SaveRequest request;
    request.picture = picture;  // shares the pixels; the save works on its own copy
    request.path = path;
    request.saveFormat = doc->GetSaveFormat();
    request.qualityFactor = doc->GetSaveQuality();
    request.overlayChoice = overlayChoice;
    request.burnOverlays = m_burner;
    request.burnScaleBar = m_scaleBarBurner;
    request.tiffResolution = doc->GetTiffResolution();
    request.replace = replaceAllowed ? Replace::Allowed : Replace::Never;
    request.captureText =
        doc->GetCaptureTextInput(fsPath.filename().string(), picture.width(), picture.height(),
                                 m_clock ? m_clock() : currentLocalTime());

    if (!path.empty() && fsPath.has_parent_path()) {
        doc->SetPictureFolder(fsPath.parent_path().string() + "/");
    }
    ClearFailure();
    std::error_code ec;
    // Checked before the save so the hint can tell a new file from a replaced one; an error from
    // exists counts as absent.
    const bool existed = !path.empty() && std::filesystem::exists(fsPath, ec);

    m_lastOutcome = savePicture(request, m_environment);
    if (!m_lastOutcome.error.ok()) {
        return Fail(m_lastOutcome.error.code, m_lastOutcome.error.subCode);
    }
    doc->SetSavedTexts(m_lastOutcome.texts.modeText, m_lastOutcome.texts.pixelResolutionText);
    // Any other state is left as it is.
    if (state == ImageState::Captured) {
        doc->SetImageState(ImageState::CapturedSaved);
    } else if (state == ImageState::Loaded) {
        doc->SetImageState(ImageState::LoadedSaved);
    }
    m_lastHint = existed ? hint::kFileReplaced : hint::kFileAdded;
    return 1;
}

}  // namespace lumo
