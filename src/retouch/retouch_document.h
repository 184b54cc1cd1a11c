#pragma once

// What the retouch process reads and writes in the document: implemented over CKroDoc by
// RetouchDocumentLink, by plain fakes in tests.

#include "document/error_report.h"
#include "document/picture_state.h"

namespace lumo {

// Errors go through the component's Fail, which leaves them here.
class RetouchDocument : public ErrorReport {
public:
    virtual ~RetouchDocument() = default;

    virtual ImageState GetImageState() const = 0;
    // Setting the state, even to the one in force, tells the views the picture changed.
    virtual void SetImageState(ImageState state) = 0;
    // The accepted edit: the picture is marked retouched and has this size; its record follows
    // a size change by `sizeFactor` (new side over old side).
    virtual void MarkRetouched(int width, int height, double sizeFactor) = 0;
};

}  // namespace lumo
