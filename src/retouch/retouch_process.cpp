#include "retouch/retouch_process.h"

#include "flow/buffer_control.h"

namespace lumo {

namespace {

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
        outcome.errorDetail = 1;
    }
    if (outcome.failureNumber >= 1 && outcome.failureNumber <= 5) {
        Fail(kErrorCode + outcome.failureNumber, 1);
    } else if (outcome.errorDetail != 0) {
        Fail(kErrorCode, outcome.errorDetail);
    }
    // A failure ends like Cancel: the picture goes back to where the run started.
    const bool accepted = outcome.accepted && outcome.errorDetail == 0 &&
                          outcome.failureNumber == 0 && !outcome.picture.isNull();
    const Image result = accepted ? outcome.picture : start;
    if (accepted) {
        doc->MarkRetouched(result.width(), result.height(), outcome.sizeFactor);
        doc->SetImageState(afterRetouch(doc->GetImageState()));
    } else {
        doc->SetImageState(doc->GetImageState());
    }
    buffers->StoreBuffer(destination, result);
    buffers->SetCurrentStill(result);
    return 1;
}

}  // namespace lumo
