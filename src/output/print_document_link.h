/*
 * Declares the adapter that gives the printer output its PrintDocument view of a CKroDoc. It holds
 * a reference, so the document must outlive it.
 */
#pragma once

#include "output/print_document.h"

namespace lumo {

class CKroDoc;

// The printer output's view of the one document.
class PrintDocumentLink final : public PrintDocument {
public:
    explicit PrintDocumentLink(CKroDoc& document) : m_doc(document) {}

    void SetPendingError(int code, int subCode) override;
    void ClearPendingError() override;
    ImageState GetImageState() const override;
    PrintLayoutSettings PrintLayout() const override;
    void SetPrintLayout(const PrintLayoutSettings& settings) override;
    std::string Caption() const override;
    std::string CaptionPath() const override;
    std::string PictureFolder() const override;

private:
    // A reference, so a link stays bound to one document for its whole life.
    CKroDoc& m_doc;
};

}  // namespace lumo
