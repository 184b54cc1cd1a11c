#include "output/save_document_link.h"

#include "annotation/pixel_size.h"
#include "annotation/scale_calibration.h"
#include "annotation/scale_tiff.h"
#include "document/kro_doc.h"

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

void SaveDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void SaveDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

std::string SaveDocumentLink::GetSavePath() const {
    return m_doc.GetSavePath();
}

int SaveDocumentLink::GetSaveFormat() const {
    return m_doc.m_SaveFormat;
}

int SaveDocumentLink::GetSaveQuality() const {
    return m_doc.m_SaveQuality;
}

ImageState SaveDocumentLink::GetImageState() const {
    return m_doc.GetImageState();
}

void SaveDocumentLink::SetImageState(ImageState state) {
    m_doc.SetImageState(static_cast<int>(state));
}

void SaveDocumentLink::SetImageSize(int width, int height) {
    m_doc.SetImageSize(width, height);
}

TiffResolution SaveDocumentLink::GetTiffResolution() const {
    return tiffResolutionOf(m_doc);
}

CaptureTextInput SaveDocumentLink::GetCaptureTextInput(const std::string& fileName, int width,
                                                       int height, const std::tm& now) const {
    const bool fine = m_doc.GetCaptureInfo().fine != 0;
    return captureTextInputOf(m_doc, fileName, width, height, now,
                              selectedPixelResolution(m_doc, fine));
}

void SaveDocumentLink::SetPictureFolder(const std::string& folder) {
    m_doc.Picture().SetFolders({folder, folder + "s/"});
}

void SaveDocumentLink::SetSavedTexts(const std::string& modeText,
                                     const std::string& pixelResolutionText) {
    m_doc.Picture().SetSavedTexts(modeText, pixelResolutionText);
}

}  // namespace lumo
