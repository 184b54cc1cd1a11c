/*
 * Forwards each PrintDocument call to the CKroDoc it was built on, one call per method. Only
 * PictureFolder reaches further, into the picture's folder set.
 */
#include "output/print_document_link.h"

#include "document/kro_doc.h"

namespace lumo {

void PrintDocumentLink::SetPendingError(int code, int subCode) {
    m_doc.SetPendingError(code, subCode);
}

void PrintDocumentLink::ClearPendingError() {
    m_doc.ClearPendingError();
}

ImageState PrintDocumentLink::GetImageState() const {
    return m_doc.GetImageState();
}

PrintLayoutSettings PrintDocumentLink::PrintLayout() const {
    return m_doc.PrintLayout();
}

void PrintDocumentLink::SetPrintLayout(const PrintLayoutSettings& settings) {
    m_doc.SetPrintLayout(settings);
}

std::string PrintDocumentLink::Caption() const {
    return m_doc.Caption();
}

std::string PrintDocumentLink::CaptionPath() const {
    return m_doc.CaptionPath();
}

// Only the image folder of the set is returned; its thumbnail folder is not used here.
std::string PrintDocumentLink::PictureFolder() const {
    return m_doc.Picture().Folders().imageFolder;
}

}  // namespace lumo
