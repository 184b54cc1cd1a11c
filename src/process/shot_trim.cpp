#include "process/shot_trim.h"

#include "process/process_document.h"
#include "process/shading_correction.h"

namespace lumo {

namespace {
constexpr int kUntrimmedShotSize = 4;
}

void TrimShotWhenDue(ProcessDocument& document, Image& picture, bool colourStage) {
    if (!document.IsStillMode() || document.GetShootBufferSize() != kUntrimmedShotSize ||
        document.IsRGBOption() != colourStage || picture.isNull()) {
        return;
    }
    const RectL crop = document.GetCropRect();
    // A rectangle that does not fit leaves the picture as it is; the size reported is the
    // picture's own either way.
    TrimToCropRect(picture, crop.left, crop.top, crop.right, crop.bottom, document.IsDir90());
    document.SetImageSize(picture.width(), picture.height());
}

}  // namespace lumo
