/*
 * Declares the adapter that lets the retouch process reach the document: it keeps a reference to
 * one CKroDoc, which must outlive it, and forwards every call.
 */
#pragma once

#include "retouch/retouch_document.h"

namespace lumo {

class CKroDoc;

// The retouch process's view of the one document.
class RetouchDocumentLink final : public RetouchDocument {
public:
    explicit RetouchDocumentLink(CKroDoc& document) : m_doc(document) {}

    void SetPendingError(int code, int subCode) override;
    void ClearPendingError() override;
    ImageState GetImageState() const override;
    void SetImageState(ImageState state) override;
    void MarkRetouched(int width, int height, double sizeFactor) override;

private:
    CKroDoc& m_doc;
};

}  // namespace lumo
