#include "output/file_output.h"

#include <filesystem>

#include "annotation/pixel_size.h"
#include "annotation/scale_calibration.h"
#include "annotation/scale_tiff.h"
#include "document/kro_doc.h"
#include "flow/hints.h"
#include "output/local_time.h"

namespace lumo {

CaptureTextInput captureTextInputOf(const CKroDoc& document, const std::string& fileName, int width,
                                    int height, const std::tm& now,
                                    const PixelResolution& resolution) {
    const CaptureInfo info = document.GetCaptureInfo();
    const ImageState state = document.GetImageState();
    CaptureTextInput in;
    in.source = state == ImageState::Loaded || state == ImageState::LoadedSaved
                    ? CaptureTextInput::Source::Opened
                    : CaptureTextInput::Source::Captured;
    in.fileName = fileName;
    in.width = width;
    in.height = height;
    in.retouched = info.retouched != 0;
    in.fine = info.fine != 0;
    in.resizeCode = info.resize >= 0 && info.resize <= 3 ? info.resize : 0;
    in.sensitivity = info.sensitivity;
    in.versionNumber = info.version != 0 ? info.version : kProgramVersion;
    const PictureTexts texts = document.Picture().Texts();
    in.openedModeText = texts.modeText;
    if (!texts.dateTaken.empty()) {
        in.openedDateTaken = texts.dateTaken;
    }
    if (texts.exposureDenominator != 0) {
        in.openedExposure = ExifRational{texts.exposureNumerator, texts.exposureDenominator};
    }
    in.pixelSize = resolution.size;
    in.pixelUnit = resolution.unit;
    in.takenAt = now;
    // The record keeps the exposure time negated.
    in.exposureUnits = 0u - static_cast<std::uint32_t>(info.exposure);
    in.exposureScale = document.ExposureScale();
    return in;
}

PixelResolution selectedPixelResolution(const CKroDoc& document, bool fine) {
    const PixelSizeTexts texts = pixelSizeTexts(document.Scale(document.m_ScaleSelect));
    return {fine ? texts.fine : texts.quick, texts.unit};
}

TiffResolution tiffResolutionOf(const CKroDoc& document) {
    const ImageState state = document.GetImageState();
    const CaptureInfo info = document.GetCaptureInfo();
    if ((state != ImageState::Captured && state != ImageState::CapturedSaved) ||
        info.retouched != 0) {
        return {};
    }
    return scaleTiffResolution(document.Scale(document.m_ScaleSelect), info.fine != 0,
                               resizeFactorOfCode(info.resize))
        .value_or(TiffResolution{});
}

int CKroFileOutput::Execute(short buffer) {
    m_lastHint = 0;
    m_lastOutcome = SaveOutcome{};
    const int overlayChoice = m_overlayChoice;
    const bool replaceAllowed = m_replaceAllowed;
    m_overlayChoice = 0;
    m_replaceAllowed = false;

    CKroDoc* doc = GetDocument();
    if (doc == nullptr) {
        return 0;
    }
    const Image picture = TakeBuffer(buffer);
    if (picture.isNull()) {
        return Fail(save_error::kFileOutput, save_error::kEncodeFailed);
    }
    const std::string path = doc->GetSavePath();
    const ImageState state = doc->GetImageState();
    doc->SetImageSize(picture.width(), picture.height());
    const std::filesystem::path fsPath(path);

    SaveRequest request;
    request.picture = picture;  // shares the pixels; the save works on its own copy
    request.path = path;
    request.saveFormat = doc->m_SaveFormat;
    request.qualityFactor = doc->m_SaveQuality;
    request.overlayChoice = overlayChoice;
    request.burnOverlays = m_burner;
    request.burnScaleBar = m_scaleBarBurner;
    request.tiffResolution = tiffResolutionOf(*doc);
    request.replace = replaceAllowed ? Replace::Allowed : Replace::Never;
    const bool fine = doc->GetCaptureInfo().fine != 0;
    request.captureText = captureTextInputOf(
        *doc, fsPath.filename().string(), picture.width(), picture.height(),
        m_clock ? m_clock() : currentLocalTime(), selectedPixelResolution(*doc, fine));

    if (!path.empty() && fsPath.has_parent_path()) {
        std::string folder = fsPath.parent_path().string() + "/";
        doc->Picture().SetFolders({folder, folder + "s/"});
    }
    doc->ClearPendingError();
    std::error_code ec;
    const bool existed = !path.empty() && std::filesystem::exists(fsPath, ec);

    m_lastOutcome = savePicture(request, m_environment);
    if (!m_lastOutcome.error.ok()) {
        return Fail(m_lastOutcome.error.code, m_lastOutcome.error.subCode);
    }
    doc->Picture().SetSavedTexts(m_lastOutcome.texts.modeText,
                                 m_lastOutcome.texts.pixelResolutionText);
    if (state == ImageState::Captured) {
        doc->SetImageState(static_cast<int>(ImageState::CapturedSaved));
    } else if (state == ImageState::Loaded) {
        doc->SetImageState(static_cast<int>(ImageState::LoadedSaved));
    }
    m_lastHint = existed ? hint::kThumbnail3 : hint::kThumbnail2;
    return 1;
}

}  // namespace lumo
