#pragma once

#include <string>

namespace lumo {

// Writes the text to a temporary file beside `path`, flushes it to disk and renames it into
// place: readers see the old file or the new one, never a partial one. False on any failure,
// in which case the old file is untouched and the temporary file removed.
bool writeTextFileAtomically(const std::string& path, const std::string& text);

}  // namespace lumo
