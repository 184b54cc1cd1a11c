/*
 * Runs one retouch: takes the current still, opens the editor on a session, serves the editor's
 * edits until it ends, then reports errors and writes either the edited or the starting picture
 * back to the buffers and the document.
 */
#include "retouch/retouch_process.h"

#include <cstring>

#include "flow/buffer_control.h"

namespace lumo {

namespace {

// An edit clears the saved mark: both saved states fall back to their unsaved ones; other states
// stay.
ImageState afterRetouch(ImageState state) {
    switch (state) {
        case ImageState::Captured:
        case ImageState::CapturedSaved:
            return ImageState::Captured;
        case ImageState::Loaded:
        case ImageState::LoadedSaved:
            return ImageState::Loaded;
        default:
            return state;
    }
}

bool samePicture(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() && a.format() == b.format() &&
           a.byteSize() == b.byteSize() && std::memcmp(a.bits(), b.bits(), a.byteSize()) == 0;
}

}  // namespace

int CKroRetouchProcess::Execute(short source, short destination) {
    (void)source;
    RetouchDocument* doc = m_pRetouchDoc;
    CKroBufferControl* buffers = GetBufferControl();
    if (doc == nullptr || buffers == nullptr || doc->GetImageState() == ImageState::None) {
        return 0;
    }
    const Image start = buffers->GetCurrentStill();
    if (start.isNull()) {
        return 0;
    }
    auto session = std::make_shared<RetouchSession>(start);
    RetouchOutcome outcome;
    if (m_editor != nullptr && m_editor->Open(session)) {
        outcome = session->Serve();
    } else {
        // Detail 1 reports that the editor could not be opened.
        outcome.errorDetail = 1;
    }
    if (outcome.failureNumber >= 1 && outcome.failureNumber <= 5) {
        Fail(kErrorCode + outcome.failureNumber, 1);
    } else if (outcome.errorDetail != 0) {
        Fail(kErrorCode, outcome.errorDetail);
    }
    // Cancel (and an editor that could not be built) gives back the starting picture; a failed
    // edit keeps the edits that succeeded before it (the size change comes only with OK).
    const bool usable = outcome.failureNumber == 0 && !outcome.picture.isNull();
    // A failed edit keeps its picture only when it differs from the start: detail 4 with a changed
    // picture is kept with size factor 1.0, while a cancel (not accepted, detail 0) is not.
    const bool kept =
        usable &&
        (outcome.accepted || (outcome.errorDetail != 0 && !samePicture(outcome.picture, start)));
    const Image result = kept ? outcome.picture : start;
    if (kept) {
        doc->MarkRetouched(result.width(), result.height(),
                           outcome.accepted ? outcome.sizeFactor : 1.0);
        doc->SetImageState(afterRetouch(doc->GetImageState()));
    } else {
        // Set even unchanged so the views are told the picture changed.
        doc->SetImageState(doc->GetImageState());
    }
    buffers->StoreBuffer(destination, result);
    buffers->SetCurrentStill(result);
    return 1;
}

}  // namespace lumo
