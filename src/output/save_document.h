#pragma once

// What the file output reads and writes in the document: implemented over CKroDoc by
// SaveDocumentLink, by plain fakes in tests.

#include <ctime>
#include <string>

#include "document/error_report.h"
#include "document/picture_state.h"
#include "imaging/tiff_codec.h"
#include "output/capture_text.h"

namespace lumo {

// Errors go through the component's Fail, which leaves them here.
class SaveDocument : public ErrorReport {
public:
    virtual ~SaveDocument() = default;

    virtual std::string GetSavePath() const = 0;
    virtual int GetSaveFormat() const = 0;
    virtual int GetSaveQuality() const = 0;
    virtual ImageState GetImageState() const = 0;
    virtual void SetImageState(ImageState state) = 0;
    virtual void SetImageSize(int width, int height) = 0;
    // The resolution tags and capture texts of the current picture, saved as `fileName`.
    virtual TiffResolution GetTiffResolution() const = 0;
    virtual CaptureTextInput GetCaptureTextInput(const std::string& fileName, int width, int height,
                                                 const std::tm& now) const = 0;
    // After a save into `folder` (ending in '/'): where the picture and its thumbnail went,
    // and the texts it was saved with.
    virtual void SetPictureFolder(const std::string& folder) = 0;
    virtual void SetSavedTexts(const std::string& modeText,
                               const std::string& pixelResolutionText) = 0;
};

}  // namespace lumo
