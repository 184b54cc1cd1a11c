#pragma once

// Draws annotations into a picture for saving, the way the screen draws them (without the
// selection marks). Safe on any thread: it touches only the picture and the objects given.

#include <memory>
#include <vector>

#include "annotation/ann_object.h"
#include "imaging/image.h"

namespace lumo {

// A grey picture becomes a colour one when something is drawn on it. False when the picture
// could not be converted (it is then left as it was).
bool burnAnnotations(Image& picture, const std::vector<std::unique_ptr<AnnObject>>& objects);

}  // namespace lumo
