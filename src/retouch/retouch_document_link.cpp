/*
 * Passes each RetouchDocument call on to the one CKroDoc, converting the image state to its int
 * form.
 */
#include "retouch/retouch_document_link.h"

#include "document/kro_doc.h"

namespace lumo {

void RetouchDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void RetouchDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

ImageState RetouchDocumentLink::GetImageState() const {
    return m_doc.GetImageState();
}

void RetouchDocumentLink::SetImageState(ImageState state) {
    m_doc.SetImageState(static_cast<int>(state));
}

void RetouchDocumentLink::MarkRetouched(int width, int height, double sizeFactor) {
    m_doc.Picture().MarkRetouched(true);
    // The record is rebuilt for the size factor before the new size is set on the document.
    m_doc.Picture().SetRecord(m_doc.Picture().Record().afterRetouch(sizeFactor));
    m_doc.SetImageSize(width, height);
}

}  // namespace lumo
