#pragma once

// What the printer output reads and writes in the document: implemented over CKroDoc by
// PrintDocumentLink, by plain fakes in tests.

#include <string>

#include "document/error_report.h"
#include "document/picture_state.h"
#include "document/setting_groups.h"

namespace lumo {

// Errors go through the component's Fail, which leaves them here.
class PrintDocument : public ErrorReport {
public:
    virtual ~PrintDocument() = default;

    virtual ImageState GetImageState() const = 0;
    virtual PrintLayoutSettings PrintLayout() const = 0;
    virtual void SetPrintLayout(const PrintLayoutSettings& settings) = 0;
    // The window caption, the path it names and the folder of the current picture.
    virtual std::string Caption() const = 0;
    virtual std::string CaptionPath() const = 0;
    virtual std::string PictureFolder() const = 0;
};

}  // namespace lumo
