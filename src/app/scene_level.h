#pragma once

// How bright the live picture is, so that a black balance on an uncovered lens can be caught
// before it is measured.

#include <optional>
#include <string>

namespace lumo {

class Image;

// The mean of each pixel's brightest channel (0..255), over a sparse grid; nullopt without a
// picture.
std::optional<int> SceneLevel(const Image& picture);

// A black balance expects the lens covered: above this level the user is asked first.
inline constexpr int kDarkSceneLimit = 24;

// The question asked when the scene is not dark.
std::string BrightSceneQuestion(int level);

}  // namespace lumo
