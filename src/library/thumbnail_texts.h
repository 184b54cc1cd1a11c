#pragma once

// Texts of the thumbnail strip: the status-bar text and the two labels of a preview.

#include <string>
#include <string_view>

namespace lumo {

// "first-last / total  Check:n". The pictures are numbered from the oldest, so the newest
// (index 0) is number `count`. count -1 (empty list) counts as 0.
std::string thumbnailStatusText(int count, int first, int page, int checked);

// Top label: the picture's base name; from 16 characters on only the last 15 are shown.
// Characters are UTF-8 sequences, never cut in the middle.
std::string thumbnailTopLabel(std::string_view baseName);

// Bottom label: the text inside the second pair of square brackets of a mode text
// ("[a.jpg][Fine  4116x3072][ 90,1,0]" -> "Fine  4116x3072"); empty when there is none.
std::string modeTextSecondField(std::string_view modeText);

}  // namespace lumo
