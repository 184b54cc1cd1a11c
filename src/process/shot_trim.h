#pragma once

#include "imaging/image.h"

namespace lumo {

class ProcessDocument;

// A 2250 x 1800 shot (shot buffer size code 4) is taken 2252 wide and left untrimmed by the
// camera input while shading or colour is on; the last of the two that runs trims it to the
// resolution's crop rectangle and reports the new size. `colourStage` names the caller: the
// colour process trims when colour is on, the shading process when it is off.
void TrimShotWhenDue(ProcessDocument& document, Image& picture, bool colourStage);

}  // namespace lumo
