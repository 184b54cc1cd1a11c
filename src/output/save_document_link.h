/*
 * Declares SaveDocumentLink, which gives the file output its SaveDocument view of one CKroDoc, and
 * the free captureTextInputOf. The free function needs only a picture record, so it works without
 * a document. The link holds a reference, so the CKroDoc must outlive it.
 */
#pragma once

#include <ctime>
#include <string>

#include "document/picture_record.h"
#include "output/save_document.h"

namespace lumo {

class CKroDoc;

// The capture texts of a picture with this record, saved as `fileName` at `now`.
CaptureTextInput captureTextInputOf(const PictureRecord& record, const std::string& fileName,
                                    int width, int height, const std::tm& now);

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
    // Bound at construction and never rebound; the link does not own the document.
    CKroDoc& m_doc;
};

}  // namespace lumo
