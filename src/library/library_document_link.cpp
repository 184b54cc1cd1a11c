/*
 * Forwards the image library's and the file input's requests to the CKroDoc it was built with;
 * only the path list is kept here, as a member of this object. Most methods pass straight through
 * to the document, the preview flag is written and read through the document's m_previewLoading
 * with store and load, and SetCaptureTexts converts the EXIF texts into the document's picture
 * texts.
 */
#include "library/library_document_link.h"

#include <utility>

#include "document/kro_doc.h"

namespace lumo {

CKroPathlistControl& LibraryDocumentLink::GetPathList() {
    return m_pathList;
}

std::string LibraryDocumentLink::GetThumbnailFolder() const {
    return m_doc.Picture().Folders().thumbnailFolder;
}

std::string LibraryDocumentLink::GetSavePath() const {
    return m_doc.GetSavePath();
}

std::string LibraryDocumentLink::GetLoadPath() const {
    return m_doc.GetLoadPath();
}

void LibraryDocumentLink::SetLoadPath(const std::string& path) {
    m_doc.SetLoadPath(path);
}

bool LibraryDocumentLink::HasPendingError() const {
    return m_doc.IsPending();
}

void LibraryDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

void LibraryDocumentLink::SetPreviewLoading(bool loading) {
    // Stored as 1 or 0; IsPreviewLoading reads the same member back and treats any nonzero value
    // as set.
    m_doc.m_previewLoading.store(loading ? 1 : 0);
}

bool LibraryDocumentLink::IsPreviewLoading() const {
    return m_doc.m_previewLoading.load() != 0;
}

void LibraryDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void LibraryDocumentLink::SetImageSize(int width, int height) {
    m_doc.SetImageSize(width, height);
}

void LibraryDocumentLink::SetCaptureTexts(const ExifTexts& texts) {
    PictureTexts picture;
    picture.modeText = texts.modeText;
    picture.pixelText = texts.pixelResolutionText;
    picture.dateTaken = texts.dateTimeOriginal;
    picture.dateDigitized = texts.dateTimeDigitized;
    // Only the original date counts: a picture with a digitized date but no original date is
    // marked as having no known capture time.
    picture.captureTimeKnown = !texts.dateTimeOriginal.empty();
    // Worked example: 1/250 gives 0.004. A zero denominator gives 0.0 instead of dividing by zero.
    picture.exposureRatio = texts.exposureDenominator == 0
                                ? 0.0
                                : static_cast<double>(texts.exposureNumerator) /
                                      static_cast<double>(texts.exposureDenominator);
    picture.exposureNumerator = texts.exposureNumerator;
    picture.exposureDenominator = texts.exposureDenominator;
    m_doc.Picture().SetTexts(std::move(picture));
}

void LibraryDocumentLink::SetPictureRecord(const PictureRecord& record) {
    m_doc.Picture().SetRecord(record);
}

void LibraryDocumentLink::ClearCaptureTexts() {
    // Clearing writes default-constructed texts through the same conversion, so the empty original
    // date makes captureTimeKnown false.
    SetCaptureTexts(ExifTexts{});
}

}  // namespace lumo
