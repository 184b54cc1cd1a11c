#pragma once

#include <string>
#include <string_view>

namespace lumo {

// Writes the bytes to a temporary file in the target's folder and renames it over the target,
// so readers see either the old or the new file, never a part. An existing file keeps its
// permission bits. Answers false (and leaves the target untouched) on any failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace lumo
