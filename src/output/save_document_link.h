#pragma once

#include <ctime>
#include <string>

#include "output/save_document.h"

namespace lumo {

class CKroDoc;

// Pixel size and unit texts of the scale calibration selected for Fine or Quick pictures.
struct PixelResolution {
    std::string size;
    std::string unit;
};

// The texts of the document's selected scale calibration.
PixelResolution selectedPixelResolution(const CKroDoc& document, bool fine);
// Resolution tags of a TIFF of the current picture: the selected calibration's pixel size for
// a picture taken by the camera and not retouched since (a retouch may have resized it), else
// the plain 72 dots per inch.
TiffResolution tiffResolutionOf(const CKroDoc& document);
// The document's record of the current picture as the capture texts need it.
CaptureTextInput captureTextInputOf(const CKroDoc& document, const std::string& fileName, int width,
                                    int height, const std::tm& now,
                                    const PixelResolution& resolution);

// The file output's view of the one document.
class SaveDocumentLink final : public SaveDocument {
public:
    explicit SaveDocumentLink(CKroDoc& document) : m_doc(document) {}

    void SetPendingError(int code, int subCode) override;
    void ClearPendingError() override;
    std::string GetSavePath() const override;
    int GetSaveFormat() const override;
    int GetSaveQuality() const override;
    ImageState GetImageState() const override;
    void SetImageState(ImageState state) override;
    void SetImageSize(int width, int height) override;
    TiffResolution GetTiffResolution() const override;
    CaptureTextInput GetCaptureTextInput(const std::string& fileName, int width, int height,
                                         const std::tm& now) const override;
    void SetPictureFolder(const std::string& folder) override;
    void SetSavedTexts(const std::string& modeText,
                       const std::string& pixelResolutionText) override;

private:
    CKroDoc& m_doc;
};

}  // namespace lumo
